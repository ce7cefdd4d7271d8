#pragma once
// Starting the socket layer once, when the network manager is built.

// 1 when the sockets are usable. Otherwise writes "Error initializing
// winsock!  Error was: " and the error code to the standard output and
// returns 0; networking is then unusable but the game goes on.
// startUp returns 0 or an error code; tests pass a failing one.
int StartSockets(int (*startUp)() = nullptr);
