// Run-time error numbers and the one place they are raised.
//
// A failing console, printer, file or arithmetic operation calls
// raiseRunTimeError() and then returns without any effect.  What happens next
// is decided by the handler in force: before the program's error policy is
// installed the default handler shows the message and ends the program; after,
// the policy only records the number and the program goes on.  No exception
// ever carries an error out of an operation.
#pragma once

#include <cstdint>

namespace RunTimeError {
constexpr int IllegalFunctionCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int OutOfStringSpace = 14;
constexpr int DeviceTimeout = 24;
constexpr int DeviceFault = 25;
constexpr int OutOfPaper = 27;
constexpr int BadFileNumber = 52;
constexpr int DeviceIoError = 57;
constexpr int DiskFull = 61;
constexpr int BadRecordNumber = 63;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int DiskMediaError = 72;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
}  // namespace RunTimeError

// The console's Italian message for an error number; "" for an unknown number.
const char* runTimeErrorMessage(int code);

// Receives every raised error.  Must return (the failing step is then skipped)
// or end the program itself.
using RunTimeErrorHandler = void (*)(int code);

// Installs the handler in force; nullptr restores the default handler.
void setRunTimeErrorHandler(RunTimeErrorHandler handler);

// Hands `code` to the handler in force.
void raiseRunTimeError(int code);

// The default handler, before the policy is in force: it calls the hook set
// here (the application shows the message and ends the program); without a
// hook it writes the message to stderr and exits with status 1.
using UncaughtErrorHook = void (*)(int code);
void setUncaughtErrorHook(UncaughtErrorHook hook);
