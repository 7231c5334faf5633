// The game's files on Windows: reading one whole, and every change made one
// counted step at a time through the back end's hook, as on the other
// hosts, so that a cut between any two steps loses no file. Names reach
// Windows as UTF-16, with either separator.
#include <windows.h>

#include <cerrno>

#include "platform/backend.h"
#include "platform/windows/host.h"

namespace {

// Reads come in pieces of this size (or less at the limit).
constexpr DWORD READ_PIECE = 64 * 1024;

// The game folder's lock file, held open and locked while the game plays,
// and which folder it locks (its volume and file index).
HANDLE lock_file = INVALID_HANDLE_VALUE;
BY_HANDLE_FILE_INFORMATION locked_folder{};
// Hidden, and gone when its holder ends (the system closes the handle of a
// process however it ends), so that it never shows among the players' files.
constexpr wchar_t LOCK_NAME[] = L".LEXATON.lock";

bool failed(int& error_number, int error) {
    error_number = error;
    return false;
}

// What Windows said, as the error numbers the game's messages are made of.
int host_error(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY: return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return EISDIR;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_GEN_FAILURE:
    default: return EIO;
    }
}

bool last_failed(int& error_number) { return failed(error_number, host_error(GetLastError())); }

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

// The game's WrittenFile keeps a small number; Windows gives a handle.
// The numbers are places in this table.
constexpr int MOST_WRITTEN = 16;
HANDLE written[MOST_WRITTEN];
int keep_handle(HANDLE handle) {
    for (int i = 0; i < MOST_WRITTEN; ++i)
        if (!written[i]) {
            written[i] = handle;
            return i;
        }
    CloseHandle(handle);
    return -1;
}
HANDLE handle_of(const WrittenFile& file) {
    return file.handle >= 0 && file.handle < MOST_WRITTEN && written[file.handle] ? written[file.handle]
                                                                                  : INVALID_HANDLE_VALUE;
}

// A file opened for writing, in a new WrittenFile.
bool open_writing(const std::string& name, DWORD disposition, WrittenFile& file, int& error_number) {
    file = WrittenFile{};
    file.name = name;
    const HANDLE handle = CreateFileW(wide_name(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_failed(error_number);
    // A device (a printer port, NUL) is no file to keep data in.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return failed(error_number, ENOENT);
    }
    file.handle = keep_handle(handle);
    return file.handle >= 0 ? true : failed(error_number, EMFILE);
}

// A file is changed only where the user may write it: one marked read-only
// stays as it is (Windows would not replace or delete it either).
bool may_write(DWORD a) { return (a & FILE_ATTRIBUTE_READONLY) == 0; }

// The temporary copy of a replace made anew: a leftover of that name from
// an earlier cut is deleted first.
bool create_fresh(const std::string& name, WrittenFile& file, int& error_number) {
    const DWORD a = attributes(name);
    if (a != INVALID_FILE_ATTRIBUTES) {
        if (is_folder(a)) return failed(error_number, EISDIR);
        if (!file_delete(name, error_number)) return false;
    }
    backend_file_change("create", name);
    return open_writing(name, CREATE_NEW, file, error_number);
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

}  // namespace

bool file_read_all(const std::string& name, size_t limit, std::string& bytes, int& error_number) {
    bytes.clear();
    error_number = 0;
    if (is_folder(attributes(name))) return failed(error_number, EISDIR);
    const HANDLE handle = open_reading(name);
    if (handle == INVALID_HANDLE_VALUE) return last_failed(error_number);
    // Anything but a file on a disk (a port, a pipe) is taken for absent.
    int error = GetFileType(handle) == FILE_TYPE_DISK ? 0 : ENOENT;
    std::string data;
    bool longer = false;
    while (error == 0 && data.size() < limit) {
        const size_t have = data.size();
        const DWORD want = limit - have < READ_PIECE ? static_cast<DWORD>(limit - have) : READ_PIECE;
        data.resize(have + want);
        DWORD got = 0;
        if (!ReadFile(handle, &data[have], want, &got, nullptr)) error = host_error(GetLastError());
        data.resize(have + got);
        if (got == 0) break;
    }
    if (error == 0 && data.size() == limit) {
        // Full to the limit: is there more?
        char one;
        DWORD got = 0;
        if (!ReadFile(handle, &one, 1, &got, nullptr)) error = host_error(GetLastError());
        longer = got > 0;
    }
    CloseHandle(handle);
    if (error != 0) return failed(error_number, error);
    bytes.swap(data);
    return longer ? failed(error_number, EFBIG) : true;
}

bool file_create(const std::string& name, WrittenFile& file, int& error_number) {
    backend_file_change("create", name);
    if (is_folder(attributes(name))) {
        file = WrittenFile{};
        file.name = name;
        return failed(error_number, EISDIR);
    }
    return open_writing(name, CREATE_ALWAYS, file, error_number);
}

bool file_write(WrittenFile& file, const std::string& bytes, int& error_number) {
    backend_file_change("write", file.name);
    const HANDLE handle = handle_of(file);
    if (handle == INVALID_HANDLE_VALUE) return failed(error_number, EBADF);
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t left = bytes.size() - done;
        const DWORD want = left < (1u << 30) ? static_cast<DWORD>(left) : (1u << 30);
        DWORD put = 0;
        if (!WriteFile(handle, bytes.data() + done, want, &put, nullptr)) return last_failed(error_number);
        if (put == 0) return failed(error_number, ENOSPC);
        done += put;
    }
    return true;
}

bool file_sync(WrittenFile& file, int& error_number) {
    backend_file_change("sync", file.name);
    const HANDLE handle = handle_of(file);
    if (handle == INVALID_HANDLE_VALUE) return failed(error_number, EBADF);
    return FlushFileBuffers(handle) ? true : last_failed(error_number);
}

bool file_close(WrittenFile& file, int& error_number) {
    backend_file_change("close", file.name);
    const HANDLE handle = handle_of(file);
    if (handle == INVALID_HANDLE_VALUE) return failed(error_number, EBADF);
    written[file.handle] = nullptr;
    file.handle = -1;
    return CloseHandle(handle) ? true : last_failed(error_number);
}

bool file_rename(const std::string& from, const std::string& to, int& error_number) {
    backend_file_change("rename", from + " -> " + to);
    // Written through: the new name is on the disk when the call returns.
    return MoveFileExW(wide_name(from).c_str(), wide_name(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? true
               : last_failed(error_number);
}

bool file_delete(const std::string& name, int& error_number) {
    backend_file_change("delete", name);
    return DeleteFileW(wide_name(name).c_str()) ? true : last_failed(error_number);
}

bool file_sync_folder(const std::string& name, int& error_number) {
    // A folder's entries cannot be synced on their own on Windows: the
    // rename was written through already. The step is still counted, so a
    // save takes as many steps here as on the other hosts.
    std::string folder = ".";
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) folder = slash == 0 ? name.substr(0, 1) : name.substr(0, slash);
    backend_file_change("sync folder", folder);
    error_number = 0;
    return true;
}

bool file_replace(const std::string& name, const std::string& temp_name, const std::string& bytes,
                  int& error_number) {
    error_number = 0;
    const DWORD old = attributes(name);
    if (old != INVALID_FILE_ATTRIBUTES && !is_folder(old) && !may_write(old)) return failed(error_number, EACCES);
    WrittenFile file;
    if (!create_fresh(temp_name, file, error_number)) return false;
    if (!file_write(file, bytes, error_number) || !file_sync(file, error_number) ||
        !file_close(file, error_number) || !file_rename(temp_name, name, error_number)) {
        // The first error is the one to report; the old file was not touched.
        const int error = error_number;
        int ignored = 0;
        if (file.handle >= 0) file_close(file, ignored);
        file_delete(temp_name, ignored);
        return failed(error_number, error);
    }
    int ignored = 0;
    file_sync_folder(name, ignored);
    return backend_file_done(name, error_number);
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

bool folder_lock(const std::string& folder, int& error_number) { return backend_folder_lock(folder, error_number); }

bool host_folder_lock(const std::string& folder, int& error_number) {
    error_number = 0;
    BY_HANDLE_FILE_INFORMATION wanted{};
    // A folder that cannot be found holds nothing to guard: whoever asked
    // finds that out with its first file.
    if (!information(folder, wanted) || !(wanted.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error_number = ENOENT;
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
        error_number = host_error(GetLastError());
        return true;
    }
    OVERLAPPED at{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return failed(error_number, EWOULDBLOCK);
        error_number = host_error(error);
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

bool next_line(const std::string& bytes, size_t& at, std::string& line) {
    if (at >= bytes.size()) return false;
    size_t end = bytes.find('\n', at);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > at && bytes[end - 1] == '\r') --end;
    line.assign(bytes, at, end - at);
    at = next;
    return true;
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

bool file_remove(const std::string& name, int& error_number) {
    error_number = 0;
    const DWORD a = attributes(name);
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return true;
    if (!may_write(a)) return failed(error_number, EACCES);
    if (!file_delete(name, error_number)) return false;
    return file_sync_folder(name, error_number) && backend_file_done(name, error_number);
}
