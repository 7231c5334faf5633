// lexaton-files-test.exe FOLDER: the Windows host's file services on their
// own, in FOLDER (made empty by the caller), run under Wine by
// tests/windows/wine_test.sh: what each answers for the cases a player's
// folder holds, and what it leaves on the disk. Prints each failed check
// and ends with 1 when any failed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/services.h"
#include "platform/windows/host.h"

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    if (ok) return;
    std::printf("FAILED: %s\n", what.c_str());
    ++failures;
}

std::string error_name(FileError e) { return file_error_text(e); }

// The bytes of a file as Windows reads them, by its UTF-16 name.
std::string on_disk(const std::wstring& name) {
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(none)";
    std::string bytes(4096, '\0');
    DWORD got = 0;
    ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(h);
    bytes.resize(got);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string dir = std::string(argv[1]) + "\\";
    FileError error{};
    std::string bytes;

    // A replace makes the file, a second one changes it and its stamp, and
    // leaves no temporary copy; a leftover copy from an earlier cut is
    // replaced, not written through.
    const std::string roster = dir + "LEXATON.PLR";
    check(file_replace(roster, dir + "LEXATON.TMP", "AB", error), "a new file replaced: " + error_name(error));
    FileStamp first, second;
    check(file_stamp(roster, first) && first.size == 2, "the new file's stamp");
    check(file_replace(dir + "LEXATON.TMP", dir + "LEXATON.TM2", "leftover", error), "a leftover copy made");
    Sleep(20);
    check(file_replace(roster, dir + "LEXATON.TMP", "ABCD", error), "a file replaced over a leftover copy");
    check(file_read_all(roster, 100, bytes, error) && bytes == "ABCD", "the replaced file reads back: " + bytes);
    check(file_stamp(roster, second) && !(second == first), "a replaced file's stamp differs");
    check(file_kind(dir + "LEXATON.TMP") == FileKind::None, "no temporary copy stays");

    // What each kind of name reads as.
    check(!file_read_all(dir + "NONE.SCR", 100, bytes, error) && error == FileError::NotFound,
          "a missing file: " + error_name(error));
    check(!file_read_all(dir + "NOWHERE\\NONE.SCR", 100, bytes, error) && error == FileError::PathNotFound,
          "a missing folder on the way: " + error_name(error));
    CreateDirectoryW(wide_name(dir + "SUB").c_str(), nullptr);
    check(!file_read_all(dir + "SUB", 100, bytes, error) && error == FileError::NotAFile,
          "a folder read as a file: " + error_name(error));
    check(file_kind(dir + "SUB") == FileKind::Folder, "a folder's kind");
    check(file_kind(roster) == FileKind::File, "a file's kind");
    check(file_kind(dir + "NONE.SCR") == FileKind::None, "a missing file's kind");
    check(!file_read_all(roster, 3, bytes, error) && error == FileError::TooLarge && bytes == "ABC",
          "a file past the limit: its first bytes and TooLarge");

    // Either separator, and a name in other scripts, reach the same file.
    check(file_read_all(std::string(argv[1]) + "/LEXATON.PLR", 100, bytes, error) && bytes == "ABCD",
          "a name with a forward slash");
    const std::string named = dir + "Spieler \xC3\xA4\xC3\xB6 \xE5\x90\x8D.SCR";  // "Spieler äö 名.SCR"
    check(file_replace(named, named + ".new", "words", error), "a file named in other scripts replaced");
    check(on_disk(wide_name(dir) + L"Spieler \u00e4\u00f6 \u540d.SCR") == "words",
          "Windows finds it under its UTF-16 name");

    // A read-only file is neither replaced nor removed, and stays whole.
    const std::string kept = dir + "KEPT.SCR";
    check(file_replace(kept, kept + ".new", "old", error), "a file to keep");
    SetFileAttributesW(wide_name(kept).c_str(), FILE_ATTRIBUTE_READONLY);
    check(!file_replace(kept, kept + ".new", "new", error) && error == FileError::NotAllowed,
          "a read-only file replaced: " + error_name(error));
    check(!file_remove(kept, error) && error == FileError::NotAllowed, "a read-only file removed: " + error_name(error));
    check(file_read_all(kept, 100, bytes, error) && bytes == "old", "the read-only file stays as it was");
    check(file_kind(kept + ".new") == FileKind::None, "no copy of it stays");
    SetFileAttributesW(wide_name(kept).c_str(), FILE_ATTRIBUTE_NORMAL);
    check(file_remove(kept, error) && file_kind(kept) == FileKind::None, "a file removed");
    check(file_remove(kept, error), "a file that is gone counts as removed");

    // Names split where their folders end, at either separator or a drive.
    const struct {
        const char* name;
        const char* folder;
        const char* file;
    } splits[] = {
        {"LEXATON.DIC", "", "LEXATON.DIC"},
        {"game\\LEXATON.DIC", "game\\", "LEXATON.DIC"},
        {"game/sub\\AB.SCR", "game/sub\\", "AB.SCR"},
        {"C:\\LEXATON\\AB.SCR", "C:\\LEXATON\\", "AB.SCR"},
        {"C:AB.SCR", "C:", "AB.SCR"},
    };
    for (const auto& s : splits) {
        std::string folder, file;
        split_file_name(s.name, folder, file);
        check(folder == s.folder && file == s.file, std::string("split of ") + s.name + ": " + folder + " | " + file);
    }

    // The folder's lock: taken, taken again by its holder, and its file
    // hidden while held.
    check(folder_lock(argv[1], error) && error == FileError::None, "the folder locked: " + error_name(error));
    check(folder_lock(argv[1], error), "the folder locked again by its holder");
    const DWORD lock = GetFileAttributesW((wide_name(dir) + L".LEXATON.lock").c_str());
    check(lock != INVALID_FILE_ATTRIBUTES && (lock & FILE_ATTRIBUTE_HIDDEN), "the lock file is there, hidden");
    host_folder_unlock();
    check(GetFileAttributesW((wide_name(dir) + L".LEXATON.lock").c_str()) == INVALID_FILE_ATTRIBUTES,
          "the lock file goes with the lock");

    std::printf("%s\n", failures ? "some checks failed" : "every check passed");
    return failures ? 1 : 0;
}
