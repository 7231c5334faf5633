// The file services: a whole file read without waiting on what is not a
// file, and a replace that no cut and no failure can lose.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/backend.h"
#include "platform/headless/testing.h"
#include "platform/services.h"
#include "tests/platform/support.h"
#include "tests/support/work_folder.h"

#ifdef __linux__
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#endif

namespace fs = std::filesystem;

namespace {

// While it lives, the superuser is held to the modes of files and folders
// like anyone else: the two capabilities that pass over them are taken out
// of the effective set (they stay permitted, so they come back after).
// held() is false where that cannot be done; other users are held anyway.
class HeldToFileModes {
public:
    HeldToFileModes() {
        if (geteuid() != 0) {
            held_ = true;
            return;
        }
#ifdef __linux__
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        held_ = syscall(SYS_capset, &header_, lowered) == 0;
        lowered_ = held_;
#endif
    }
    ~HeldToFileModes() {
#ifdef __linux__
        if (lowered_) syscall(SYS_capset, &header_, saved_);
#endif
    }
    HeldToFileModes(const HeldToFileModes&) = delete;
    HeldToFileModes& operator=(const HeldToFileModes&) = delete;
    bool held() const { return held_; }

private:
    bool held_ = false;
    bool lowered_ = false;
#ifdef __linux__
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
#endif
};

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Progress-file-like contents: lines of words ended by CR LF.
std::string lines(const std::string& word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += word + "," + std::to_string(i) + ",\r\n";
    return text;
}

TEST(FileRead, WholeFilesUpToTheLimitAndNothingButFiles) {
    InWorkFolder here("read");
    alarm(60);  // a read that waited on the pipe would hang the test
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    put("big", big);
    put("five", "AB\r\nC");
    put("empty", "");
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("pipe", 0666), 0);
    struct Case {
        const char* name;
        size_t limit;
        bool ok;
        FileError error;
        std::string bytes;
    };
    const Case CASES[] = {
        {"five", 100, true, FileError::None, "AB\r\nC"},
        {"five", 5, true, FileError::None, "AB\r\nC"},  // just the limit
        {"five", 4, false, FileError::TooLarge, "AB\r\n"},
        {"five", 0, false, FileError::TooLarge, ""},
        {"empty", 0, true, FileError::None, ""},
        {"big", 300000, true, FileError::None, big},
        {"big", 150001, false, FileError::TooLarge, big.substr(0, 150001)},
        {"missing", 10, false, FileError::NotFound, ""},
        {"five/x", 10, false, FileError::PathNotFound, ""},
        {"gone/x", 10, false, FileError::PathNotFound, ""},  // no such folder
        {"folder/x", 10, false, FileError::NotFound, ""},    // the folder is there
        {"folder", 10, false, FileError::NotAFile, ""},
        {"pipe", 10, false, FileError::NotFound, ""},  // nobody writes: refused at once
        {"/dev/zero", 10, false, FileError::NotFound, ""},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        std::string bytes = "left over";
        FileError error = FileError::DiskError;
        EXPECT_EQ(file_read_all(c.name, c.limit, bytes, error), c.ok);
        EXPECT_EQ(error, c.error) << file_error_text(error);
        EXPECT_TRUE(bytes == c.bytes) << bytes.size() << " bytes";
    }
    alarm(0);
    EXPECT_EQ(headless_file_operations(), 0u);  // reading changes nothing
}

// The steps of a replace, in their order: the copy is on the disk before
// it takes the old file's name.
const char* const REPLACE_STEPS[] = {
    "create LEXATON.TEM", "write LEXATON.TEM", "sync LEXATON.TEM", "close LEXATON.TEM",
    "rename LEXATON.TEM -> JQP.SCR", "sync folder .",
};
constexpr int STEPS = 6;
constexpr int RENAME_STEP = 5;

TEST(FileReplace, ACutBeforeAnyStepLeavesTheOldFileOrTheNewOneWhole) {
    InWorkFolder here("replace");
    const std::string old_bytes = lines("CRATE,CAT,ACT", 100), new_bytes = lines("CRATE,CAT,ACT,RATE", 3000);
    headless_reset();
    put("JQP.SCR", old_bytes);
    FileError error{};
    ASSERT_TRUE(file_replace("JQP.SCR", "LEXATON.TEM", new_bytes, error)) << file_error_text(error);
    EXPECT_EQ(headless_file_operations(), static_cast<uint64_t>(STEPS));
    for (int n = 1; n <= STEPS + 1; ++n) {
        SCOPED_TRACE("cut before step " + std::to_string(n));
        put("JQP.SCR", old_bytes);
        fs::remove("LEXATON.TEM");
        const ChildEnd end = in_child([&] {
            headless_reset();
            headless_crash_at(static_cast<uint64_t>(n));
            FileError e{};
            if (!file_replace("JQP.SCR", "LEXATON.TEM", new_bytes, e)) std::fprintf(stderr, "%s\n", file_error_text(e));
        });
        if (n <= STEPS) {
            EXPECT_EQ(end.status, 137);
            EXPECT_EQ(end.err, "lexaton-headless: crash at file operation " + std::to_string(n) + ": " +
                                   REPLACE_STEPS[n - 1] + "\n");
        } else {
            EXPECT_EQ(end.status, 0);
            EXPECT_EQ(end.err, "");
        }
        EXPECT_TRUE(get("JQP.SCR") == (n <= RENAME_STEP ? old_bytes : new_bytes));
        // What a cut left behind is never taken for the file, and the next
        // save replaces it.
        const bool leftover = fs::exists("LEXATON.TEM");
        EXPECT_EQ(leftover, n >= 2 && n <= RENAME_STEP);
        headless_reset();
        const std::string later = lines("CRATE,TRACE", 50 + n);
        ASSERT_TRUE(file_replace("JQP.SCR", "LEXATON.TEM", later, error)) << file_error_text(error);
        EXPECT_EQ(headless_file_operations(), static_cast<uint64_t>(STEPS + (leftover ? 1 : 0)));
        EXPECT_TRUE(get("JQP.SCR") == later);
        EXPECT_FALSE(fs::exists("LEXATON.TEM"));
    }
}

TEST(FileReplace, ALinkLeftAsTheTemporaryCopyIsReplacedNotWrittenThrough) {
    InWorkFolder here("replace-link");
    headless_reset();
    put("JQP.SCR", "old\r\n");
    put("LEXATON.PLR", "JQP\r\n");
    fs::create_symlink("LEXATON.PLR", "LEXATON.TEM");
    FileError error{};
    ASSERT_TRUE(file_replace("JQP.SCR", "LEXATON.TEM", "new\r\n", error)) << file_error_text(error);
    EXPECT_EQ(get("JQP.SCR"), "new\r\n");
    EXPECT_EQ(get("LEXATON.PLR"), "JQP\r\n");
    EXPECT_FALSE(fs::is_symlink("JQP.SCR"));
    EXPECT_FALSE(fs::exists(fs::symlink_status("LEXATON.TEM")));
}

// A replace that cannot be done answers false with the error, keeps
// the old file whole and leaves no copy behind.
TEST(FileReplace, AFailureKeepsTheOldFileAndLeavesNoCopy) {
    struct Case {
        const char* what;
        const char* name;
        const char* temp;
        FileError error;
        std::function<void()> set_up;
        std::function<void()> in_child;  // just before the replace
    };
    const Case CASES[] = {
        {"a folder in the way of the files", "plain/JQP.SCR", "plain/LEXATON.TEM", FileError::PathNotFound,
         [] { put("plain", "x"); }, [] {}},
        {"a folder by the copy's name", "JQP.SCR", "LEXATON.TEM", FileError::NotAFile,
         [] { fs::create_directory("LEXATON.TEM"); }, [] {}},
        {"a pipe by the copy's name", "JQP.SCR", "LEXATON.TEM", FileError::DiskError,
         [] { mkfifo("LEXATON.TEM", 0666); }, [] {}},
        {"a folder by the file's name", "JQP.SCR", "LEXATON.TEM", FileError::NotAFile,
         [] {
             fs::remove("JQP.SCR");
             fs::create_directory("JQP.SCR");
             put("JQP.SCR/inside", "x");
         },
         [] {}},
        // The disk full part-way: the host lets the copy grow to 1000 bytes.
        {"a write cut short", "JQP.SCR", "LEXATON.TEM", FileError::DiskFull, [] {},
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit small{1000, 1000};
             setrlimit(RLIMIT_FSIZE, &small);
         }},
    };
    const std::string old_bytes = lines("CRATE,CAT", 10), new_bytes = lines("CRATE,CAT,ACT", 200);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        InWorkFolder here("replace-fails");
        put("JQP.SCR", old_bytes);
        c.set_up();
        const auto before = fs::status(c.temp).type();
        const std::string old_name_bytes = fs::is_regular_file(c.name) ? get(c.name) : "";
        const ChildEnd end = in_child([&] {
            headless_reset();
            c.in_child();
            FileError error{};
            const bool ok = file_replace(c.name, c.temp, new_bytes, error);
            std::fprintf(stderr, "%s %s", ok ? "replaced" : "refused", file_error_text(error));
        });
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(end.err, std::string("refused ") + file_error_text(c.error));
        if (fs::is_regular_file(c.name)) {
            EXPECT_TRUE(get(c.name) == old_name_bytes);
        }
        EXPECT_EQ(get("JQP.SCR/inside"), fs::is_directory("JQP.SCR") ? "x" : "");
        // A copy made is gone; what was there by its name before stays.
        EXPECT_EQ(fs::status(c.temp).type(), before);
    }
}

// A disk with no room left (a small memory disk, filled up, in a mount
// namespace of the test's own): the replace fails as a full disk and the
// old file stays whole. Only where such a disk can be set up (as root).
TEST(FileReplace, AFullDiskIsDiskFullAndKeepsTheOldFile) {
#ifdef __linux__
    InWorkFolder here("replace-full");
    fs::create_directory("small");
    const std::string old_bytes = lines("CRATE,CAT", 10), new_bytes = lines("CRATE,CAT,ACT", 2000);
    const ChildEnd end = in_child([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("lexaton-test", "small", "tmpfs", 0, "size=64k") != 0) {
            std::fprintf(stderr, "no small disk: %s", std::strerror(errno));
            std::_Exit(2);
        }
        put("small/JQP.SCR", old_bytes);
        // Filled to the last block.
        const int filler = open("small/filler", O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'x');
        while (write(filler, block.data(), block.size()) > 0) {}
        close(filler);
        headless_reset();
        FileError error{};
        const bool ok = file_replace("small/JQP.SCR", "small/LEXATON.TEM", new_bytes, error);
        std::fprintf(stderr, "%s %s%s%s", ok ? "replaced" : "refused", file_error_text(error),
                     get("small/JQP.SCR") == old_bytes ? ", old file whole" : "",
                     fs::exists("small/LEXATON.TEM") ? ", copy left" : "");
    });
    if (end.status == 2) GTEST_SKIP() << end.err;
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.err, std::string("refused ") + file_error_text(FileError::DiskFull) + ", old file whole");
#else
    GTEST_SKIP() << "a small memory disk is set up on Linux only";
#endif
}

// The new file has the old one's permissions, whatever the process's
// umask; one that nobody may write is refused, by the superuser too.
TEST(FileReplace, TheOldFilesPermissionsStayAndAReadOnlyFileIsRefused) {
    InWorkFolder here("replace-modes");
    headless_reset();
    const mode_t umask_before = umask(022);
    for (const mode_t mode : {0600, 0640, 0664, 0666, 0200}) {
        SCOPED_TRACE(mode);
        put("JQP.SCR", "old\r\n");
        ASSERT_EQ(chmod("JQP.SCR", mode), 0);
        FileError error{};
        ASSERT_TRUE(file_replace("JQP.SCR", "LEXATON.TEM", "new\r\n", error)) << file_error_text(error);
        struct stat st {};
        ASSERT_EQ(stat("JQP.SCR", &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        chmod("JQP.SCR", 0600);
        EXPECT_EQ(get("JQP.SCR"), "new\r\n");
    }
    for (const mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        put("JQP.SCR", "old\r\n");
        ASSERT_EQ(chmod("JQP.SCR", mode), 0);
        FileError error{};
        EXPECT_FALSE(file_replace("JQP.SCR", "LEXATON.TEM", "new\r\n", error));
        EXPECT_EQ(error, FileError::NotAllowed);
        chmod("JQP.SCR", 0600);
        EXPECT_EQ(get("JQP.SCR"), "old\r\n");
        EXPECT_FALSE(fs::exists("LEXATON.TEM"));
    }
    // A file made anew has the usual permissions.
    fs::remove("JQP.SCR");
    FileError error{};
    ASSERT_TRUE(file_replace("JQP.SCR", "LEXATON.TEM", "new\r\n", error));
    struct stat st {};
    ASSERT_EQ(stat("JQP.SCR", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    umask(umask_before);
}

TEST(FileReplace, AReadOnlyFolderRefusesTheCopyAndKeepsTheOldFile) {
    InWorkFolder here("replace-read-only");
    fs::create_directory("game");
    put("game/JQP.SCR", "old\r\n");
    ASSERT_EQ(chmod("game", 0555), 0);
    headless_reset();
    FileError error{};
    {
        HeldToFileModes held;
        if (!held.held()) {
            chmod("game", 0755);
            GTEST_SKIP() << "running as root, which cannot give up writing into read-only folders here";
        }
        EXPECT_FALSE(file_replace("game/JQP.SCR", "game/LEXATON.TEM", "new\r\n", error));
    }
    EXPECT_EQ(error, FileError::NotAllowed);
    chmod("game", 0755);
    EXPECT_EQ(get("game/JQP.SCR"), "old\r\n");
    EXPECT_FALSE(fs::exists("game/LEXATON.TEM"));
}

// The single steps, each counted once whether it succeeds or not.
TEST(FileSteps, EachChangeIsOneCountedStepAndReportsItsError) {
    InWorkFolder here("steps");
    headless_reset();
    WrittenFile file;
    FileError error{};
    ASSERT_TRUE(file_create("LEXATONT.PLR", file, error));
    ASSERT_TRUE(file_write(file, "JQP\r\n", error));
    ASSERT_TRUE(file_write(file, "", error));
    ASSERT_TRUE(file_write(file, "ABC\r\n", error));
    ASSERT_TRUE(file_sync(file, error));
    ASSERT_TRUE(file_close(file, error));
    EXPECT_EQ(file.handle, -1);
    EXPECT_FALSE(file_write(file, "late", error));
    EXPECT_EQ(error, FileError::DiskError);
    ASSERT_TRUE(file_rename("LEXATONT.PLR", "LEXATON.PLR", error));
    ASSERT_TRUE(file_sync_folder("LEXATON.PLR", error));
    EXPECT_EQ(get("LEXATON.PLR"), "JQP\r\nABC\r\n");
    // Created again: emptied.
    ASSERT_TRUE(file_create("LEXATON.PLR", file, error));
    ASSERT_TRUE(file_close(file, error));
    EXPECT_EQ(get("LEXATON.PLR"), "");
    ASSERT_TRUE(file_delete("LEXATON.PLR", error));
    EXPECT_FALSE(file_delete("LEXATON.PLR", error));
    EXPECT_EQ(error, FileError::NotFound);
    EXPECT_FALSE(file_rename("LEXATON.PLR", "X.PLR", error));
    EXPECT_EQ(error, FileError::NotFound);
    // A pipe with nobody reading it is refused at once, not waited on.
    ASSERT_EQ(mkfifo("pipe", 0666), 0);
    EXPECT_FALSE(file_create("pipe", file, error));
    EXPECT_EQ(error, FileError::NotReady);
    EXPECT_EQ(headless_file_operations(), 15u);
}

}  // namespace
