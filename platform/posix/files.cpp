// The game's files on a POSIX host (Linux, macOS, the page through
// emscripten's POSIX layer): reading one whole, and every change made one
// counted step at a time through the back end's hook (backend_file_change),
// so that the scripted runner can cut a run between any two steps and a
// test can show that no cut loses a file; the folder's lock; the host's
// error numbers turned into the platform's file errors, once.
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/backend.h"

namespace {

// The folder this process holds the lock of, open for as long as it runs.
int locked_folder = -1;

// Reads come in pieces of this size (or less at the limit).
constexpr size_t READ_PIECE = 64 * 1024;

// The host's error number as the platform's file error, once for every
// service. name is what the operation acted on: an entry missing where the
// folder that would hold it is not there either (or is no folder) is a
// missing path, not a missing file.
FileError file_error_of(int error_number, const std::string& name) {
    switch (error_number) {
    case 0: return FileError::None;
    case ENOENT: {
        const size_t slash = name.find_last_of('/');
        struct stat st {};
        if (slash != std::string::npos && slash > 0 &&
            !(::stat(name.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
            return FileError::PathNotFound;
        return FileError::NotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return FileError::PathNotFound;
    case EISDIR: return FileError::NotAFile;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return FileError::NotAllowed;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        return FileError::NotReady;
    case EMFILE:
    case ENFILE: return FileError::TooManyFiles;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:  // a write past the largest file the host allows
        return FileError::DiskFull;
    case EWOULDBLOCK:
#if EAGAIN != EWOULDBLOCK
    case EAGAIN:
#endif
        return FileError::Busy;
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
    case ENOLCK: return FileError::NotSupported;
    default: return FileError::DiskError;
    }
}

bool failed(FileError& error, FileError why) {
    error = why;
    return false;
}
bool failed(FileError& error, int error_number, const std::string& name) {
    return failed(error, file_error_of(error_number, name));
}

// Opened without waiting: a pipe that nobody writes to, or a device, would
// otherwise hold the game at the open or the first read.
int open_retrying(const std::string& name, int flags, mode_t mode = 0) {
    int handle;
    do handle = ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    while (handle < 0 && errno == EINTR);
    return handle;
}

// Anything but a regular file: a folder is refused as such, the rest as
// absent. None for a regular file.
FileError refusal(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return FileError::None;
    return S_ISDIR(st.st_mode) ? FileError::NotAFile : FileError::NotFound;
}

// The handle's data on the disk itself, not only in the disk's cache where
// the host can tell them apart.
bool sync_handle(int handle) {
#ifdef F_FULLFSYNC
    if (::fcntl(handle, F_FULLFSYNC) == 0) return true;
#endif
    int result;
    do result = ::fsync(handle);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

std::string folder_of(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// A file is changed only where the user may write it: one whose every write
// permission was taken away stays as it is, for the superuser too, and so
// does one that this user may not write (another's file in a shared
// folder), though the folder would let a copy be renamed over it.
bool may_write(const std::string& name, const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(name.c_str(), W_OK) == 0;
}

// The temporary copy of a replace made anew: a leftover of that name (a
// file from an earlier cut, or a link) is deleted first, so that what is
// written never reaches another file through it.
bool create_fresh(const std::string& name, WrittenFile& file, FileError& error) {
    struct stat st;
    if (::lstat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return failed(error, FileError::NotAFile);
        // A pipe or a device by the copy's name: nothing the game made.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return failed(error, FileError::DiskError);
        if (!file_delete(name, error)) return false;
    }
    backend_file_change("create", name);
    file = WrittenFile{};
    file.name = name;
    const int handle = open_retrying(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (handle < 0) return failed(error, errno, name);
    file.handle = handle;
    return true;
}

}  // namespace

bool file_read_all(const std::string& name, size_t limit, std::string& bytes, FileError& why) {
    bytes.clear();
    why = FileError::None;
    const int handle = open_retrying(name, O_RDONLY);
    if (handle < 0) return failed(why, errno, name);
    struct stat st;
    FileError error = ::fstat(handle, &st) == 0 ? refusal(st) : file_error_of(errno, name);
    std::string data;
    bool longer = false;
    while (error == FileError::None && data.size() < limit) {
        const size_t have = data.size();
        const size_t want = limit - have < READ_PIECE ? limit - have : READ_PIECE;
        data.resize(have + want);
        const ssize_t got = ::read(handle, &data[have], want);
        data.resize(have + (got > 0 ? static_cast<size_t>(got) : 0));
        if (got < 0 && errno != EINTR) error = file_error_of(errno, name);
        if (got == 0) break;
    }
    if (error == FileError::None && data.size() == limit) {
        // Full to the limit: is there more?
        char one;
        ssize_t got;
        do got = ::read(handle, &one, 1);
        while (got < 0 && errno == EINTR);
        if (got < 0) error = file_error_of(errno, name);
        longer = got > 0;
    }
    ::close(handle);
    if (error != FileError::None) return failed(why, error);
    bytes.swap(data);
    return longer ? failed(why, FileError::TooLarge) : true;
}

bool file_create(const std::string& name, WrittenFile& file, FileError& why) {
    backend_file_change("create", name);
    file = WrittenFile{};
    file.name = name;
    const int handle = open_retrying(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (handle < 0) return failed(why, errno, name);
    // A pipe with a reader, or a device, is no file to keep data in.
    struct stat st;
    const FileError error = ::fstat(handle, &st) == 0 ? refusal(st) : file_error_of(errno, name);
    if (error != FileError::None) {
        ::close(handle);
        return failed(why, error);
    }
    file.handle = handle;
    return true;
}

bool file_write(WrittenFile& file, const std::string& bytes, FileError& error) {
    backend_file_change("write", file.name);
    if (file.handle < 0) return failed(error, FileError::DiskError);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(static_cast<int>(file.handle), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return failed(error, errno, file.name);
        if (put == 0) return failed(error, FileError::DiskFull);
        done += static_cast<size_t>(put);
    }
    return true;
}

bool file_sync(WrittenFile& file, FileError& error) {
    backend_file_change("sync", file.name);
    if (file.handle < 0) return failed(error, FileError::DiskError);
    return sync_handle(static_cast<int>(file.handle)) ? true : failed(error, errno, file.name);
}

bool file_close(WrittenFile& file, FileError& error) {
    backend_file_change("close", file.name);
    if (file.handle < 0) return failed(error, FileError::DiskError);
    const int handle = static_cast<int>(file.handle);
    file.handle = -1;
    // The handle is gone whatever close says; an interrupted close is not
    // repeated (the handle number may already be another file's).
    if (::close(handle) != 0 && errno != EINTR) return failed(error, errno, file.name);
    return true;
}

bool file_rename(const std::string& from, const std::string& to, FileError& error) {
    backend_file_change("rename", from + " -> " + to);
    return ::rename(from.c_str(), to.c_str()) == 0 ? true : failed(error, errno, to);
}

bool file_delete(const std::string& name, FileError& error) {
    backend_file_change("delete", name);
    return ::unlink(name.c_str()) == 0 ? true : failed(error, errno, name);
}

bool file_sync_folder(const std::string& name, FileError& why) {
    const std::string folder = folder_of(name);
    backend_file_change("sync folder", folder);
    int handle;
    do handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (handle < 0 && errno == EINTR);
    if (handle < 0) return failed(why, errno, folder);
    const bool synced = sync_handle(handle);
    const int error = errno;
    ::close(handle);
    // Some file systems cannot sync a folder: their entries are as safe as
    // they get.
    if (!synced && error != EINVAL && error != ENOTSUP) return failed(why, error, folder);
    return true;
}

bool file_replace(const std::string& name, const std::string& temp_name, const std::string& bytes,
                  FileError& why) {
    why = FileError::None;
    // The new copy takes the old file's permissions (a private roster stays
    // private, a dictionary shared with a group stays writable by it), and
    // a file whose every write permission was taken away is not replaced:
    // the rename would pass over what its owner asked for.
    struct stat old {};
    const bool had = ::stat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (had && !may_write(name, old)) return failed(why, FileError::NotAllowed);
    WrittenFile file;
    if (!create_fresh(temp_name, file, why)) return false;
    if (had) {
        // The group where it can be kept (a member of it may move a file
        // into it); the permissions always.
        if (::fchown(static_cast<int>(file.handle), static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not a member of it: the copy stays in the folder's group.
        }
        if (::fchmod(static_cast<int>(file.handle), old.st_mode & 0777) != 0) {
            const FileError error = file_error_of(errno, temp_name);
            FileError ignored{};
            file_close(file, ignored);
            file_delete(temp_name, ignored);
            return failed(why, error);
        }
    }
    if (!file_write(file, bytes, why) || !file_sync(file, why) ||
        !file_close(file, why) || !file_rename(temp_name, name, why)) {
        // The first error is the one to report; the old file was not touched.
        const FileError error = why;
        FileError ignored{};
        if (file.handle >= 0) file_close(file, ignored);
        file_delete(temp_name, ignored);
        return failed(why, error);
    }
    // Renamed: the file holds the new bytes. A folder that then fails to
    // sync cannot undo that, so the replace is done; only a power cut in the
    // next moments could still bring the old name back.
    FileError ignored{};
    file_sync_folder(name, ignored);
    return backend_file_done(name, why);
}

void split_file_name(const std::string& name, std::string& folder, std::string& file) {
    const size_t slash = name.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    folder = name.substr(0, start);
    file = name.substr(start);
}

std::string current_folder() {
    char here[PATH_MAX];
    return ::getcwd(here, sizeof here) ? std::string(here) : std::string(".");
}

bool host_folder_lock(const std::string& folder, FileError& why) {
    why = FileError::None;
    int handle;
    do handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (handle < 0 && errno == EINTR);
    // A folder that cannot be opened holds nothing to guard: whoever
    // asked finds that out with its first file.
    if (handle < 0) {
        why = file_error_of(errno, folder);
        return true;
    }
    // Held already: a lock taken again through another handle would stand
    // against the process's own.
    struct stat wanted {}, held {};
    if (locked_folder >= 0 && ::fstat(handle, &wanted) == 0 && ::fstat(locked_folder, &held) == 0 &&
        wanted.st_dev == held.st_dev && wanted.st_ino == held.st_ino) {
        ::close(handle);
        return true;
    }
    int result;
    do result = ::flock(handle, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        why = file_error_of(errno, folder);
        ::close(handle);
        return why != FileError::Busy;
    }
    if (locked_folder >= 0) ::close(locked_folder);
    locked_folder = handle;
    return true;
}

FileKind file_kind(const std::string& name) {
    struct stat st {};
    if (name.empty() || ::stat(name.c_str(), &st) != 0) return FileKind::None;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    if (!S_ISREG(st.st_mode)) return FileKind::Other;
    const int handle = open_retrying(name, O_RDONLY);
    if (handle < 0) return FileKind::Unreadable;
    ::close(handle);
    return FileKind::File;
}

bool file_stamp(const std::string& name, FileStamp& stamp) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return false;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uint64_t>(st.st_size);
#if defined(__APPLE__)
    stamp.changed_ns = static_cast<int64_t>(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
    stamp.changed_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    return true;
}

bool file_remove(const std::string& name, FileError& why) {
    why = FileError::None;
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    if (!may_write(name, st)) return failed(why, FileError::NotAllowed);
    if (!file_delete(name, why)) return false;
    return file_sync_folder(name, why) && backend_file_done(name, why);
}
