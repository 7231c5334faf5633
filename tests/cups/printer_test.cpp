// Printer port 1 against a private print server: a cupsd of its own on a
// free loopback port, with its own configuration folder and one queue that
// writes into a file. No printer discovery runs and nothing is browsed.
#include "platform/cups/printer.h"
#include "tests/support/silent_server.h"
#include "tests/support/work_folder.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* CUPSD = "/usr/sbin/cupsd";
constexpr const char* CUPS_EXEC = "/usr/lib/cups/daemon/cups-exec";
constexpr const char* QUEUE = "Lexprint";

int free_port() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

bool port_open(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

void write_file(const fs::path& path, const std::string& text, fs::perms perms = fs::perms(0644)) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A plain-text printer: the queue's one filter copies the job unchanged into
// the queue's file.
const char* const TEXT_PPD = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "LEXTEST.PPD"
*Manufacturer: "Test"
*Product: "(Text)"
*ModelName: "Text file printer"
*ShortNickName: "Text file printer"
*NickName: "Text file printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "text/plain 0 passthru"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
)ppd";

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Stands between the client and a print server and passes each piece of
// the server's answers on only after a delay: a server that always answers,
// but slowly. One connection at a time, as the printer makes them.
class SlowRelay {
public:
    SlowRelay(int server_port, std::chrono::milliseconds delay) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = loopback(0);
        socklen_t len = sizeof a;
        if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listener, 4) == 0 &&
            getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        thread = std::thread([this, server_port, delay] {
            for (int client; (client = accept(listener, nullptr, nullptr)) >= 0;) {
                const int server = socket(AF_INET, SOCK_STREAM, 0);
                const sockaddr_in to = loopback(server_port);
                if (connect(server, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
                    relay(client, server, delay);
                close(server);
                close(client);
            }
        });
    }
    ~SlowRelay() {
        stop = true;
        shutdown(listener, SHUT_RDWR);  // wakes the accept
        thread.join();
        close(listener);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        return a;
    }
    // Until either side closes: the client's bytes go on at once, the
    // server's after the delay.
    void relay(int client, int server, std::chrono::milliseconds delay) {
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        std::vector<char> bytes(65536);
        while (!stop) {
            if (poll(ends, 2, 100) < 0) return;
            for (int from = 0; from < 2; ++from) {
                if (!ends[from].revents) continue;
                const ssize_t n = read(ends[from].fd, bytes.data(), bytes.size());
                if (n <= 0) return;
                if (from == 1) std::this_thread::sleep_for(delay);
                for (ssize_t sent = 0, w; sent < n; sent += w)
                    if ((w = write(ends[1 - from].fd, bytes.data() + sent, n - sent)) <= 0) return;
            }
        }
    }
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
};

class PrintServer : public ::testing::Test {
protected:
    std::optional<WorkFolder> work;
    fs::path dir;
    fs::path output;
    pid_t pid = -1;
    int port = 0;
    std::string server;  // where the client finds it

    // Starts the server; with_default makes the queue the default printer.
    void start(bool with_default) {
        work.emplace("cups");
        dir = work->path;
        // The filters run as the unprivileged user when the server runs as
        // root: the folders must be reachable for it.
        fs::permissions(dir, fs::perms(0755));
        for (const char* sub : {"root", "root/ppd", "spool", "spool/tmp", "cache", "state", "log",
                                "bin", "bin/filter", "bin/backend", "bin/daemon"})
            fs::create_directories(dir / sub);
        fs::permissions(dir / "spool/tmp", fs::perms(01777));
        fs::create_symlink(CUPS_EXEC, dir / "bin/daemon/cups-exec");
        write_file(dir / "bin/filter/passthru", "#!/bin/sh\nexec cat ${6:+\"$6\"}\n", fs::perms(0755));
        output = dir / "printed.txt";

        port = free_port();
        ASSERT_GT(port, 0);
        std::string user = "lp", group_name = "lp", system_group = "root";
        if (geteuid() != 0) {
            passwd* pw = getpwuid(geteuid());
            struct group* gr = getgrgid(getegid());
            ASSERT_TRUE(pw && gr);
            user = pw->pw_name;
            group_name = system_group = gr->gr_name;
        }
        std::string d = dir.string();
        write_file(dir / "root/cupsd.conf",
                   "Listen 127.0.0.1:" + std::to_string(port) + "\n"
                   "Listen " + socket_path().string() + "\n"
                   "Browsing No\n"
                   "BrowseLocalProtocols none\n"
                   "DefaultAuthType None\n"
                   "WebInterface No\n"
                   "LogLevel warn\n"
                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        write_file(dir / "root/cups-files.conf",
                   "ServerRoot " + d + "/root\n"
                   "ServerBin " + d + "/bin\n"
                   "RequestRoot " + d + "/spool\n"
                   "TempDir " + d + "/spool/tmp\n"
                   "CacheDir " + d + "/cache\n"
                   "StateDir " + d + "/state\n"
                   "AccessLog " + d + "/log/access_log\n"
                   "ErrorLog " + d + "/log/error_log\n"
                   "PageLog " + d + "/log/page_log\n"
                   "Printcap " + d + "/printcap\n"
                   "FileDevice Yes\n"
                   "User " + user + "\nGroup " + group_name + "\nSystemGroup " + system_group + "\n");
        std::string kind = with_default ? "DefaultPrinter" : "Printer";
        write_file(dir / "root/printers.conf",
                   "<" + kind + " " + QUEUE + ">\n"
                   "DeviceURI file://" + output.string() + "\n"
                   "State Idle\nAccepting Yes\nShared No\n"
                   "</" + kind + ">\n");
        write_file(dir / ("root/ppd/" + std::string(QUEUE) + ".ppd"), TEXT_PPD);

        std::string conf = d + "/root/cupsd.conf", files = d + "/root/cups-files.conf";
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl(CUPSD, CUPSD, "-f", "-c", conf.c_str(), "-s", files.c_str(), (char*)nullptr);
            _exit(127);
        }
        for (int i = 0; i < 200 && !port_open(port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(port_open(port)) << read_file(dir / "log/error_log");

        // The client side: this server only, no default from the environment
        // or from a user's option file.
        server = "127.0.0.1:" + std::to_string(port);
        setenv("CUPS_SERVER", server.c_str(), 1);
        setenv("HOME", d.c_str(), 1);
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        cupsSetServer(server.c_str());
    }

    // The server's local socket, where a desktop's client finds it.
    fs::path socket_path() const { return dir / "cups.sock"; }

    void SetUp() override {
        if (access(CUPSD, X_OK) != 0 || access(CUPS_EXEC, X_OK) != 0)
            GTEST_SKIP() << "cupsd is not installed";
    }

    void TearDown() override {
        cupsSetServer(nullptr);
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status;
            waitpid(pid, &status, 0);
            pid = -1;
        }
        work.reset();
    }

    bool printer_request(ipp_op_t op) {
        ipp_t* request = ippNewRequest(op);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                         "/printers/%s", QUEUE);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
        return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    }

    int jobs(int which) {
        cups_job_t* list = nullptr;
        int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, QUEUE, 0, which);
        cupsFreeJobs(n, list);
        return n;
    }

    // The number and title of the queue's newest job.
    std::pair<int, std::string> newest_job() {
        cups_job_t* list = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, QUEUE, 0, CUPS_WHICHJOBS_ALL);
        std::pair<int, std::string> newest{0, ""};
        for (int i = 0; i < n; ++i)
            if (list[i].id > newest.first) newest = {list[i].id, list[i].title ? list[i].title : ""};
        cupsFreeJobs(n, list);
        return newest;
    }

    // The job's layout as the print server keeps it: each of the named
    // attributes as NAME=VALUE, blank-separated (VALUE empty when missing).
    std::string job_attributes(int job, const std::vector<const char*>& names) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        std::string text;
        for (const char* name : names) {
            char value[256] = "";
            if (ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO))
                ippAttributeString(a, value, sizeof value);
            text += (text.empty() ? "" : " ") + std::string(name) + "=" + value;
        }
        ippDelete(response);
        return text;
    }

    // Waits until n jobs have been printed; then the file holds the last one.
    bool wait_completed(int n) {
        for (int i = 0; i < 200; ++i) {
            if (jobs(CUPS_WHICHJOBS_COMPLETED) >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_F(PrintServer, PortOneIsTheDefaultPrinterWhileItTakesJobs) {
    start(true);
    EXPECT_TRUE(printer_ready(1));
    for (int port : {0, 2, 3, 4}) EXPECT_FALSE(printer_ready(port)) << port;

    struct Step {
        ipp_op_t op;
        bool ready;
        const char* what;
    };
    const Step steps[] = {
        {IPP_OP_PAUSE_PRINTER, false, "stopped"},
        {IPP_OP_RESUME_PRINTER, true, "resumed"},
        {IPP_OP_CUPS_REJECT_JOBS, false, "rejecting jobs"},
        {IPP_OP_CUPS_ACCEPT_JOBS, true, "accepting again"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(printer_request(s.op)) << s.what << ": " << cupsLastErrorString();
        EXPECT_EQ(printer_ready(1), s.ready) << s.what;
    }
}

TEST_F(PrintServer, NoDefaultPrinterIsNotReadyAndPrintsNothing) {
    start(false);
    EXPECT_FALSE(printer_ready(1));
    EXPECT_TRUE(printer_print_line("CAT"));
    EXPECT_FALSE(printer_print_line("\f")) << "a printout with nowhere to go is not taken";
    EXPECT_EQ(jobs(CUPS_WHICHJOBS_ALL), 0);
}

// The printer changes between the ready test and the form feed. A queue
// that stops taking jobs or goes away refuses the printout: the form feed
// answers false, no job is left behind, and nothing of it comes with the
// next printout. A stopped queue still takes it and prints it on going on.
TEST_F(PrintServer, APrintoutRefusedAtTheFormFeedIsNotTakenAndLeavesNothingBehind) {
    struct Change {
        ipp_op_t op;
        bool taken;
        ipp_op_t back;  // puts the printer back
        const char* what;
    };
    const Change changes[] = {
        {IPP_OP_CUPS_REJECT_JOBS, false, IPP_OP_CUPS_ACCEPT_JOBS, "rejecting jobs"},
        {IPP_OP_CUPS_DELETE_PRINTER, false, IPP_OP_CUPS_INVALID, "gone"},
        {IPP_OP_PAUSE_PRINTER, true, IPP_OP_RESUME_PRINTER, "stopped"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        TearDown();
        start(true);
        ASSERT_TRUE(printer_ready(1));
        EXPECT_TRUE(printer_print_line("FIRST LINE"));
        ASSERT_TRUE(printer_request(c.op)) << cupsLastErrorString();
        EXPECT_EQ(printer_print_line("\f"), c.taken);
        if (c.back == IPP_OP_CUPS_INVALID) {
            EXPECT_FALSE(printer_ready(1));
            continue;
        }
        EXPECT_EQ(jobs(CUPS_WHICHJOBS_ALL), c.taken ? 1 : 0);
        ASSERT_TRUE(printer_request(c.back)) << cupsLastErrorString();
        if (c.taken) {
            ASSERT_TRUE(wait_completed(1));
            EXPECT_EQ(read_file(output), "FIRST LINE\n\f");
            continue;
        }
        EXPECT_TRUE(printer_print_line("TAKEN LINE"));
        EXPECT_TRUE(printer_print_line("\f"));
        ASSERT_TRUE(wait_completed(1));
        EXPECT_EQ(jobs(CUPS_WHICHJOBS_ALL), 1);
        EXPECT_EQ(read_file(output), "TAKEN LINE\n\f");
    }
}

TEST_F(PrintServer, APrintoutGoesOutAsOneJobAtTheFormFeed) {
    start(true);
    // Quotes, dollars and semicolons are only text: nothing reaches a shell.
    const std::vector<std::string> lines = {
        "WORDS FOUND BY JQP", "", "  CAT        RATE", "$(touch x); `echo` | \"A\" 'B' &", "\f"};
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(printer_print_line(lines[i]));
    EXPECT_EQ(jobs(CUPS_WHICHJOBS_ALL), 0) << "sent before the form feed";
    EXPECT_TRUE(printer_print_line(lines.back()));
    ASSERT_TRUE(wait_completed(1));
    EXPECT_EQ(jobs(CUPS_WHICHJOBS_ALL), 1);
    const auto [job, title] = newest_job();
    EXPECT_EQ(title, "LEXATON words found") << "one entry in the queue, named for what it is";
    // Fanfold paper's layout, for a queue that lays text out itself.
    EXPECT_EQ(job_attributes(job, {"cpi", "lpi", "page-left", "page-top", "page-bottom"}),
              "cpi=10 lpi=6 page-left=18 page-top=36 page-bottom=36");
    EXPECT_EQ(read_file(output),
              "WORDS FOUND BY JQP\n\n  CAT        RATE\n$(touch x); `echo` | \"A\" 'B' &\n\f");
    EXPECT_FALSE(fs::exists(fs::current_path() / "x"));

    // Lines left at the end of the program go out on their own.
    printer_print_line("RATE");
    printer_print_line("TEAR");
    EXPECT_TRUE(printer_send_pending());
    ASSERT_TRUE(wait_completed(2));
    EXPECT_EQ(jobs(CUPS_WHICHJOBS_ALL), 2);
    EXPECT_EQ(read_file(output), "RATE\nTEAR\n");
    EXPECT_TRUE(printer_send_pending()) << "nothing left to send";
    EXPECT_EQ(jobs(CUPS_WHICHJOBS_ALL), 2);
}

// The print server reached by its local socket, as the settings of most
// desktops name it, rather than by a port: ready, and a printout is taken.
TEST_F(PrintServer, TheLocalSocketServesAsThePortDoes) {
    start(true);
    cupsSetServer(socket_path().c_str());
    ASSERT_STREQ(cupsServer(), socket_path().c_str());
    EXPECT_TRUE(printer_ready(1));
    EXPECT_TRUE(printer_print_line("BY THE SOCKET"));
    EXPECT_TRUE(printer_print_line("\f"));
    ASSERT_TRUE(wait_completed(1));
    EXPECT_EQ(read_file(output), "BY THE SOCKET\n\f");
}

// A print server that always answers, but slowly: each piece of every
// answer comes a second and a half late, so that a printout takes longer
// in all than the limit, yet no wait goes that long without a byte. It is
// ready, and it takes the printout whole.
TEST_F(PrintServer, ASlowServerThatStillAnswersIsNeverCutOff) {
    start(true);
    SlowRelay relay(port, std::chrono::milliseconds(1500));
    cupsSetServer(relay.address().c_str());
    const auto start_time = std::chrono::steady_clock::now();
    EXPECT_TRUE(printer_ready(1));
    EXPECT_TRUE(printer_print_line("SLOW LINE"));
    EXPECT_TRUE(printer_print_line("\f"));
    EXPECT_GT(seconds_since(start_time), PRINT_SERVER_SILENCE_S + 1) << "the answers came too soon to show it";
    cupsSetServer(server.c_str());
    ASSERT_TRUE(wait_completed(1));
    EXPECT_EQ(read_file(output), "SLOW LINE\n\f");
}

// No print server at all: nothing listens on the port the client looks at,
// or the local socket it names is not there. Not ready, and a printout is
// refused, both at once: there is nothing to wait for.
TEST(NoPrintServer, IsNotReadyAndRefusesAPrintoutAtOnce) {
    const int port = free_port();
    ASSERT_GT(port, 0);
    for (const std::string& server : {"127.0.0.1:" + std::to_string(port), std::string("/nonexistent/cups.sock")}) {
        SCOPED_TRACE(server);
        cupsSetServer(server.c_str());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(printer_ready(1));
        EXPECT_TRUE(printer_print_line("CAT"));
        EXPECT_FALSE(printer_print_line("\f"));
        EXPECT_LT(seconds_since(start), 1.0);
    }
    cupsSetServer(nullptr);
}

// A print server that takes the connection and never answers: the ready
// test and a printout each give up with a "no" once the server has been
// silent for the limit (plus the second libcups waits for a go-ahead, and a
// margin), where libcups alone would wait a minute for each; and neither
// answers before the limit, for each did wait for the answer.
TEST(SilentPrintServer, IsGivenUpOnWithinTheLimit) {
    SilentPrintServer server;
    ASSERT_FALSE(server.address().empty());
    setenv("CUPS_SERVER", server.address().c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    cupsSetServer(nullptr);  // the server from the environment again
    ASSERT_EQ(std::string(cupsServer()) + ":" + std::to_string(ippPort()), server.address());

    const double most = PRINT_SERVER_SILENCE_S + 1 + 3;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(printer_ready(1));
    double took = seconds_since(start);
    EXPECT_GE(took, PRINT_SERVER_SILENCE_S) << "the ready test";
    EXPECT_LE(took, most) << "the ready test";

    EXPECT_TRUE(printer_print_line("CAT"));
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(printer_print_line("\f"));
    took = seconds_since(start);
    EXPECT_GE(took, PRINT_SERVER_SILENCE_S) << "the printout";
    EXPECT_LE(took, most) << "the printout";

    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

}  // namespace
