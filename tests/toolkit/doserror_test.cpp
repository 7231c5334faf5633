// The platform's file errors as the game tells them: the system's error
// code and its words, and the run-time error a dictionary request answers
// when it reads the file and when it changes it.
#include <gtest/gtest.h>

#include "toolkit/doserror.h"

namespace {

TEST(DosError, EachFileErrorHasOneCodeOneTextAndOneRuntimeErrorEachWay) {
    struct Case {
        FileError error;
        int16_t code;
        const char* text;
        int16_t read, write;
    };
    const Case CASES[] = {
        {FileError::NotFound, 2, "FILE NOT FOUND", 53, 57},
        {FileError::PathNotFound, 3, "PATH NOT FOUND", 53, 57},
        {FileError::NotAFile, 5, "ACCESS DENIED", 53, 57},
        {FileError::NotAllowed, 5, "ACCESS DENIED", 75, 70},
        {FileError::NotReady, 21, "DRIVE NOT READY", 53, 57},
        {FileError::TooManyFiles, 4, "TOO MANY OPEN FILES", 67, 57},
        {FileError::DiskFull, 39, "DISK FULL", 57, 61},  // the disk, a quota, the largest file
        {FileError::TooLarge, 31, "GENERAL FAILURE", 53, 61},
        {FileError::Busy, 31, "GENERAL FAILURE", 57, 57},
        {FileError::NotSupported, 31, "GENERAL FAILURE", 57, 57},
        {FileError::DiskError, 31, "GENERAL FAILURE", 57, 57},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(file_error_text(c.error));
        EXPECT_EQ(dos_error_code(c.error), c.code);
        EXPECT_EQ(dos_error_text(dos_error_code(c.error)), c.text);
        EXPECT_EQ(runtime_error_code(c.error, false), c.read);
        EXPECT_EQ(runtime_error_code(c.error, true), c.write);
    }
    EXPECT_EQ(dos_error_text(99), "ERROR 99");
}

}  // namespace
