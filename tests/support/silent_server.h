// A print server that has hung: a child process listening on a free
// loopback port that takes every connection and never says a word, as a
// server does that accepts and then waits on something forever.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

struct SilentPrintServer {
    pid_t pid = -1;
    int port = 0;

    SilentPrintServer() {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            if (listener >= 0) close(listener);
            return;
        }
        pid = fork();
        if (pid == 0) {
            // It goes with the test process, however that ends (a death
            // test leaves through exit, past every destructor), and holds
            // none of its descriptors but the listener: a pipe kept open
            // here would keep the test waiting for its end.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(listener, 3);
            close_range(4, ~0U, 0);
            // Each connection is taken and kept open; nothing is ever read
            // or written on it.
            for (;;)
                if (accept(3, nullptr, nullptr) < 0) pause();
        }
        close(listener);
        if (pid > 0) port = ntohs(a.sin_port);
    }
    ~SilentPrintServer() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    SilentPrintServer(const SilentPrintServer&) = delete;
    SilentPrintServer& operator=(const SilentPrintServer&) = delete;

    // Where a client finds it (CUPS_SERVER); empty when it could not start.
    std::string address() const { return port > 0 ? "127.0.0.1:" + std::to_string(port) : ""; }
};
