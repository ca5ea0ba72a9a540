#pragma once

// What every program does around making its Qt application object, with widgets or without.
namespace pw {

// Before the application object: keeps freed memory for the next pictures, names the runtime
// folder that Qt would otherwise warn about, starts reading the font configuration on a thread of
// its own, and makes a failure that escapes every handler name itself on stderr. Returns the
// argument count to make the application object with; qtArguments() is the list. Qt keeps
// references to both for the application's whole life: they live as long as the program, and hand
// Qt the program's path alone.
int& prepareProcess(const char* programPath);
char** qtArguments();

// Once the application object exists: a file-size limit makes a write fail, reported with the file
// and the reason like any other, instead of ending the program without a word; and the font
// configuration has been read.
void finishProcessStart();

} // namespace pw
