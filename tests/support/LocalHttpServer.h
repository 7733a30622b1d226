/*
 * One thread accepts connections and starts a worker for each, which reads a single request,
 * records it, asks the handler and sends the reply. The accept loop and the waiting workers look
 * at stop_ about every 50 ms, which lets the destructor join them. mutex_ guards the worker and
 * request lists but is not held while the handler runs, so a handler that shares state with the
 * test needs its own lock. DriveUntil keeps frames running on the test's thread meanwhile.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: binds port 0, serves each connection on its own thread
// through a handler, records what it was asked. A handler can also hold a connection open without
// answering, to make a client time out.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query
        std::string body;
    };
    struct Response {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        bool hang = false;  // never answer; the connection is held until the server stops
    };
    using Handler = std::function<Response(const Request&)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        // On failure no thread starts and port() stays 0; the destructor still closes the socket.
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        // Port 0 let the system pick a free port, so the real number has to be read back.
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LocalHttpServer() {
        stop_ = true;
        // The acceptor goes first, so no worker can be added after the list is taken.
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            // The threads are joined without the lock, because a worker needs it to record its
            // request and would otherwise never finish.
            workers.swap(workers_);
        }
        for (auto& w : workers) w.join();
        if (listen_ >= 0) close(listen_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    size_t requestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Reads until the head and the body its Content-Length names are in; false if the peer went away.
    bool ReadRequest(int fd, Request& out) {
        std::string data;
        char buf[4096];
        size_t headEnd = std::string::npos;
        size_t need = 0;
        while (!stop_) {
            // The 4 covers the blank line's \r\n\r\n. With a head of 100 bytes and a body of 20,
            // reading ends at 124 bytes.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + need) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                std::string head = data.substr(0, headEnd);
                std::string lower = head;
                for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // Header names ignore case, so the search runs on the lowered copy, whose offsets
                // match head. 15 is the length of "content-length:".
                if (auto at = lower.find("content-length:"); at != std::string::npos)
                    need = std::stoul(head.substr(at + 15));
                // For "GET /game?x HTTP/1.1" the spaces are at 3 and 11, so the target is the 7
                // characters from position 4.
                auto sp1 = head.find(' ');
                auto sp2 = head.find(' ', sp1 + 1);
                out.method = head.substr(0, sp1);
                out.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
            }
        }
        if (headEnd == std::string::npos) return false;
        out.body = data.substr(headEnd + 4, need);
        return true;
    }

    void Serve(int fd) {
        Request req;
        if (ReadRequest(fd, req)) {
            {
                // Recorded before the reply, so a client that has its answer finds its request
                // listed; hanging requests count as well.
                std::lock_guard lock(mutex_);
                requests_.push_back(req);
            }
            Response res = handler_(req);
            if (res.hang) {
                while (!stop_) {
                    pollfd p{fd, POLLIN, 0};
                    poll(&p, 1, 50);
                    char b;
                    // Readable with 0 bytes means the peer closed. Peeking leaves any real data in
                    // place.
                    if ((p.revents & POLLIN) && recv(fd, &b, 1, MSG_PEEK) == 0) break;  // client gave up
                }
            } else {
                std::string out = "HTTP/1.1 " + std::to_string(res.status) +
                                  " X\r\nContent-Type: " + res.contentType +
                                  "\r\nContent-Length: " + std::to_string(res.body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + res.body;
                size_t sent = 0;
                while (sent < out.size()) {
                    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a
                    // closed peer into an error instead of a signal that would end the test
                    // process.
                    ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
        }
        close(fd);
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<Request> requests_;
};

// Runs frames until `done` or the deadline on the wall clock passes: only for waits on real localhost I/O.
template <class Frame, class Done>
bool DriveUntil(Frame&& frame, Done&& done, double seconds = 5.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Checked before the first frame, so a condition that already holds runs none. The deadline is
    // looked at only between frames.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
    }
    return true;
}
