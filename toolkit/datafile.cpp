#include "toolkit/datafile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/doserror.h"

std::FILE* open_data_file(const std::string& name, int16_t& error) {
    int handle;
    do handle = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        error = dos_error_code(errno, name);
        return nullptr;
    }
    struct stat st {};
    int refused = ::fstat(handle, &st) != 0 ? errno : 0;
    if (!refused && !S_ISREG(st.st_mode)) refused = S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
    // Reads of a regular file never wait; the flag goes all the same, so
    // the file reads as any other.
    if (!refused && ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0) refused = errno;
    std::FILE* file = refused ? nullptr : ::fdopen(handle, "rb");
    if (!file) {
        if (!refused) refused = errno;
        ::close(handle);
        error = dos_error_code(refused, name);
    }
    return file;
}
