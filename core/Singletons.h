#pragma once

// The single instances of the core services, made in the program's order and
// freed in the reverse one. A failure to load the error-text catalogue ends
// the start (platform::PlainException).
void createCoreSingletons();
void freeCoreSingletons();
