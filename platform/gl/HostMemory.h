#pragma once
// The C library keeps memory that is freed in the middle of its heap as its
// own, resident, until it is asked to give it back. Loading frees about as
// much as it keeps (decoded images, texture arrays replaced as they grow),
// so whoever frees that much asks once it is done.
namespace gl::detail {

// Gives the whole free pages of the C library's heap back to the system.
// Costs a walk of the heap: call it after freeing much, never every frame.
void ReturnFreedMemory();

}  // namespace gl::detail
