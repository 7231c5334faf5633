// Other runs on a POSIX host (platform/processes.h). Who has a folder open
// is known only where the system lists its processes' open files (/proc on
// Linux); elsewhere nobody is named.
#include "platform/processes.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

long this_process() { return static_cast<long>(::getpid()); }

bool process_ended(long id) { return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH; }

#ifdef __linux__
namespace {

// The arguments of a process, as it was started.
std::vector<std::string> command_line(const std::string& process) {
    std::vector<std::string> args;
    const int handle = ::open((process + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return args;
    std::string bytes;
    char piece[4096];
    ssize_t got;
    while ((got = ::read(handle, piece, sizeof piece)) > 0) bytes.append(piece, static_cast<size_t>(got));
    ::close(handle);
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\0', at);
        if (end == std::string::npos) end = bytes.size();
        args.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return args;
}

// Whether one of the process's open files is the folder.
bool has_open(const std::string& process, const struct stat& folder) {
    DIR* handles = ::opendir((process + "/fd").c_str());
    if (!handles) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(handles)) {
        struct stat st;
        if (entry->d_name[0] != '.' && ::stat((process + "/fd/" + entry->d_name).c_str(), &st) == 0 &&
            S_ISDIR(st.st_mode) && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino) {
            found = true;
            break;
        }
    }
    ::closedir(handles);
    return found;
}

}  // namespace

std::vector<std::vector<std::string>> folder_users(const std::string& folder) {
    std::vector<std::vector<std::string>> users;
    struct stat wanted;
    if (::stat(folder.c_str(), &wanted) != 0) return users;
    DIR* processes = ::opendir("/proc");
    if (!processes) return users;
    const std::string self = std::to_string(::getpid());
    while (const dirent* entry = ::readdir(processes)) {
        const std::string id = entry->d_name;
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos || id == self) continue;
        const std::string process = "/proc/" + id;
        if (!has_open(process, wanted)) continue;
        std::vector<std::string> args = command_line(process);
        if (!args.empty()) users.push_back(std::move(args));
    }
    ::closedir(processes);
    return users;
}
#else
std::vector<std::vector<std::string>> folder_users(const std::string&) { return {}; }
#endif
