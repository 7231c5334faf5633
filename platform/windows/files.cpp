// The game's files on Windows: reading one whole, and every change made one
// counted step at a time through the back end's hook, as on the other
// hosts, so that a cut between any two steps loses no file. Names reach
// Windows as UTF-16, with either separator; Windows's errors become the
// platform's FileError here, once.
#include <windows.h>

#include "platform/backend.h"
#include "platform/windows/host.h"

namespace {

// Reads come in pieces of this size (or less at the limit).
constexpr DWORD READ_PIECE = 64 * 1024;

// The game folder's lock file, held open and locked while the game plays,
// and which folder it locks (its volume and file index).
HANDLE lock_file = INVALID_HANDLE_VALUE;
BY_HANDLE_FILE_INFORMATION locked_folder{};
// Hidden, and gone when its holder ends (the system closes the handles of
// a process however it ends), so that it never shows among the players'
// files.
constexpr wchar_t LOCK_NAME[] = L".LEXATON.lock";

bool failed(FileError& error, FileError why) {
    error = why;
    return false;
}

// The user's disk quota used up (ERROR_DISK_QUOTA_EXCEEDED, which the
// cross compiler's headers leave out).
constexpr DWORD QUOTA_EXCEEDED = 1295;

// What Windows said, as the platform's file error.
FileError file_error_of(DWORD code) {
    switch (code) {
    case ERROR_SUCCESS: return FileError::None;
    case ERROR_FILE_NOT_FOUND: return FileError::NotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return FileError::PathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileError::NotAllowed;
    case ERROR_NOT_READY:
    case ERROR_INVALID_DRIVE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NO_MEDIA_IN_DRIVE: return FileError::NotReady;
    case ERROR_TOO_MANY_OPEN_FILES: return FileError::TooManyFiles;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case QUOTA_EXCEEDED:
    case ERROR_FILE_TOO_LARGE: return FileError::DiskFull;
    case ERROR_BUSY: return FileError::Busy;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return FileError::NotSupported;
    default: return FileError::DiskError;
    }
}

bool last_failed(FileError& error) { return failed(error, file_error_of(GetLastError())); }

// Attributes of what a name gives, or INVALID_FILE_ATTRIBUTES.
DWORD attributes(const std::string& name) {
    if (name.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(wide_name(name).c_str());
}
bool is_folder(DWORD a) { return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY); }

// Opened for reading, sharing with everyone, so that a reader never stands
// in the way of a replace.
HANDLE open_reading(const std::string& name) {
    return CreateFileW(wide_name(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE handle_of(const WrittenFile& file) {
    return file.handle < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(static_cast<intptr_t>(file.handle));
}

// A file opened for writing, in a new WrittenFile.
bool open_writing(const std::string& name, DWORD disposition, WrittenFile& file, FileError& error) {
    file = WrittenFile{};
    file.name = name;
    const HANDLE handle = CreateFileW(wide_name(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_failed(error);
    // A device (a printer port, NUL) is no file to keep data in.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return failed(error, FileError::NotFound);
    }
    file.handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(handle));
    return true;
}

// A file is changed only where the user may write it: one marked read-only
// stays as it is (Windows would not replace or delete it either).
bool may_write(DWORD a) { return (a & FILE_ATTRIBUTE_READONLY) == 0; }

// The temporary copy of a replace made anew: a leftover of that name from
// an earlier cut is deleted first.
bool create_fresh(const std::string& name, WrittenFile& file, FileError& error) {
    const DWORD a = attributes(name);
    if (a != INVALID_FILE_ATTRIBUTES) {
        if (is_folder(a)) return failed(error, FileError::NotAFile);
        if (!file_delete(name, error)) return false;
    }
    backend_file_change("create", name);
    return open_writing(name, CREATE_NEW, file, error);
}

// Which file or folder a name gives: its volume, index, size and times.
bool information(const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE handle =
        CreateFileW(wide_name(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool got = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return got;
}

// Where a name's folders end: after its last separator of either kind, or
// after a drive's colon ("C:GAME.DIC").
size_t file_part(const std::string& name) {
    const size_t separator = name.find_last_of("/\\");
    if (separator != std::string::npos) return separator + 1;
    return name.size() >= 2 && name[1] == ':' ? 2 : 0;
}

}  // namespace

bool file_read_all(const std::string& name, size_t limit, std::string& bytes, FileError& error) {
    bytes.clear();
    error = FileError::None;
    if (is_folder(attributes(name))) return failed(error, FileError::NotAFile);
    const HANDLE handle = open_reading(name);
    if (handle == INVALID_HANDLE_VALUE) return last_failed(error);
    // Anything but a file on a disk (a port, a pipe) is taken for absent.
    FileError why = GetFileType(handle) == FILE_TYPE_DISK ? FileError::None : FileError::NotFound;
    std::string data;
    bool longer = false;
    while (why == FileError::None && data.size() < limit) {
        const size_t have = data.size();
        const DWORD want = limit - have < READ_PIECE ? static_cast<DWORD>(limit - have) : READ_PIECE;
        data.resize(have + want);
        DWORD got = 0;
        if (!ReadFile(handle, &data[have], want, &got, nullptr)) why = file_error_of(GetLastError());
        data.resize(have + got);
        if (got == 0) break;
    }
    if (why == FileError::None && data.size() == limit) {
        // Full to the limit: is there more?
        char one;
        DWORD got = 0;
        if (!ReadFile(handle, &one, 1, &got, nullptr)) why = file_error_of(GetLastError());
        longer = got > 0;
    }
    CloseHandle(handle);
    if (why != FileError::None) return failed(error, why);
    bytes.swap(data);
    return longer ? failed(error, FileError::TooLarge) : true;
}

bool file_create(const std::string& name, WrittenFile& file, FileError& error) {
    backend_file_change("create", name);
    if (is_folder(attributes(name))) {
        file = WrittenFile{};
        file.name = name;
        return failed(error, FileError::NotAFile);
    }
    return open_writing(name, CREATE_ALWAYS, file, error);
}

bool file_write(WrittenFile& file, const std::string& bytes, FileError& error) {
    backend_file_change("write", file.name);
    const HANDLE handle = handle_of(file);
    if (handle == INVALID_HANDLE_VALUE) return failed(error, FileError::DiskError);
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t left = bytes.size() - done;
        const DWORD want = left < (1u << 30) ? static_cast<DWORD>(left) : (1u << 30);
        DWORD put = 0;
        if (!WriteFile(handle, bytes.data() + done, want, &put, nullptr)) return last_failed(error);
        if (put == 0) return failed(error, FileError::DiskFull);
        done += put;
    }
    return true;
}

bool file_sync(WrittenFile& file, FileError& error) {
    backend_file_change("sync", file.name);
    const HANDLE handle = handle_of(file);
    if (handle == INVALID_HANDLE_VALUE) return failed(error, FileError::DiskError);
    return FlushFileBuffers(handle) ? true : last_failed(error);
}

bool file_close(WrittenFile& file, FileError& error) {
    backend_file_change("close", file.name);
    const HANDLE handle = handle_of(file);
    if (handle == INVALID_HANDLE_VALUE) return failed(error, FileError::DiskError);
    file.handle = -1;
    return CloseHandle(handle) ? true : last_failed(error);
}

bool file_rename(const std::string& from, const std::string& to, FileError& error) {
    backend_file_change("rename", from + " -> " + to);
    // Written through: the new name is on the disk when the call returns.
    return MoveFileExW(wide_name(from).c_str(), wide_name(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? true
               : last_failed(error);
}

bool file_delete(const std::string& name, FileError& error) {
    backend_file_change("delete", name);
    return DeleteFileW(wide_name(name).c_str()) ? true : last_failed(error);
}

bool file_sync_folder(const std::string& name, FileError& error) {
    // A folder's entries cannot be synced on their own on Windows: the
    // rename was written through already. The step is still counted, so a
    // save takes as many steps here as on the other hosts.
    const size_t part = file_part(name);
    const bool separator = part > 1 && (name[part - 1] == '/' || name[part - 1] == '\\');
    const std::string folder = part == 0 ? "." : name.substr(0, separator ? part - 1 : part);
    backend_file_change("sync folder", folder);
    error = FileError::None;
    return true;
}

bool file_replace(const std::string& name, const std::string& temp_name, const std::string& bytes,
                  FileError& error) {
    error = FileError::None;
    const DWORD old = attributes(name);
    if (old != INVALID_FILE_ATTRIBUTES && !is_folder(old) && !may_write(old))
        return failed(error, FileError::NotAllowed);
    WrittenFile file;
    if (!create_fresh(temp_name, file, error)) return false;
    if (!file_write(file, bytes, error) || !file_sync(file, error) || !file_close(file, error) ||
        !file_rename(temp_name, name, error)) {
        // The first error is the one to report; the old file was not touched.
        const FileError why = error;
        FileError ignored;
        if (file.handle >= 0) file_close(file, ignored);
        file_delete(temp_name, ignored);
        return failed(error, why);
    }
    FileError ignored;
    file_sync_folder(name, ignored);
    return backend_file_done(name, error);
}

void split_file_name(const std::string& name, std::string& folder, std::string& file) {
    const size_t part = file_part(name);
    folder = name.substr(0, part);
    file = name.substr(part);
}

std::string current_folder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return ".";
    std::wstring here(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, here.data());
    if (length == 0 || length >= size) return ".";
    here.resize(length);
    return narrow_name(here);
}

bool host_folder_lock(const std::string& folder, FileError& error) {
    error = FileError::None;
    BY_HANDLE_FILE_INFORMATION wanted{};
    // A folder that cannot be found holds nothing to guard: whoever asked
    // finds that out with its first file.
    if (!information(folder, wanted) || !(wanted.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = FileError::PathNotFound;
        return true;
    }
    // Held already by this process.
    if (lock_file != INVALID_HANDLE_VALUE && wanted.dwVolumeSerialNumber == locked_folder.dwVolumeSerialNumber &&
        wanted.nFileIndexHigh == locked_folder.nFileIndexHigh && wanted.nFileIndexLow == locked_folder.nFileIndexLow)
        return true;
    std::wstring name = wide_name(folder);
    if (!name.empty() && name.back() != L'\\' && name.back() != L'/') name += L'\\';
    name += LOCK_NAME;
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // A folder where no lock file can be made (read-only, a full disk)
    // cannot be locked at all: the caller goes on unguarded.
    if (handle == INVALID_HANDLE_VALUE) {
        error = file_error_of(GetLastError());
        return true;
    }
    OVERLAPPED at{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD code = GetLastError();
        CloseHandle(handle);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return failed(error, FileError::Busy);
        error = file_error_of(code);
        return true;
    }
    if (lock_file != INVALID_HANDLE_VALUE) CloseHandle(lock_file);
    lock_file = handle;
    locked_folder = wanted;
    return true;
}

void host_folder_unlock() {
    if (lock_file != INVALID_HANDLE_VALUE) CloseHandle(lock_file);
    lock_file = INVALID_HANDLE_VALUE;
    locked_folder = BY_HANDLE_FILE_INFORMATION{};
}

FileKind file_kind(const std::string& name) {
    const DWORD a = attributes(name);
    if (a == INVALID_FILE_ATTRIBUTES) return FileKind::None;
    if (a & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Folder;
    const HANDLE handle = open_reading(name);
    if (handle == INVALID_HANDLE_VALUE) return FileKind::Unreadable;
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    return disk ? FileKind::File : FileKind::Other;
}

bool file_stamp(const std::string& name, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!information(name, info)) return false;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // Hundreds of nanoseconds since 1601; the difference is what counts.
    const uint64_t ticks =
        (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    stamp.changed_ns = static_cast<int64_t>(ticks) * 100;
    return true;
}

bool file_remove(const std::string& name, FileError& error) {
    error = FileError::None;
    const DWORD a = attributes(name);
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return true;
    if (!may_write(a)) return failed(error, FileError::NotAllowed);
    if (!file_delete(name, error)) return false;
    return file_sync_folder(name, error) && backend_file_done(name, error);
}
