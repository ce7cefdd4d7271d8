/*
 * Hands freed heap pages back to the system through malloc_trim.
 */
#include "platform/gl/HostMemory.h"

#include <malloc.h>

namespace gl::detail {

void ReturnFreedMemory() {
    malloc_trim(0);
}

}  // namespace gl::detail
