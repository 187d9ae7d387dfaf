#pragma once

// The update tool's program, all that main does: the file-access mask and
// the heap's policy first, root refused where another user could change
// what it would use, the catalogue, the data modules and the window
// in their order, then the message loop until the worker has ended the run
// or the user has closed the window. Returns the application's exit code.
int runQuandel(int argc, char** argv);
