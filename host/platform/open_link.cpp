#include "host/platform/open_link.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/platform/log.h"

#ifndef NG_APPLICATION_ID
#define NG_APPLICATION_ID "org.neurogarden.app"
#endif

namespace host {

namespace {
std::mutex gOpenerMutex;
std::function<bool(const std::string&)> gOpener;
std::atomic<bool> gQuit{false};

// A scheme (RFC 3986: a letter, then letters, digits, '+', '-', '.') and a colon, and no
// control characters anywhere; so the URL can never read as an option of the opener.
bool acceptable(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Starts xdg-open in a great-grandchild, watched by a grandchild that outlives its parent (so
// nothing is left to reap) and writes the opener's exit status to a pipe: 127 when it could
// not be started, 128 + the signal when one ended it. Returns the pipe's read end, or -1.
int spawnOpener(const std::string& url) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    // Everything the children need is made before fork: they only call async-signal-safe
    // functions.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (child == 0) {
        ::close(fds[0]);
        ::setsid();
        pid_t watcher = ::fork();
        if (watcher != 0) ::_exit(watcher < 0 ? 1 : 0);
        pid_t opener = ::fork();
        if (opener == 0) {
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
            }
            ::execvp(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        int status = 0, code = 127;
        if (opener > 0) {
            while (::waitpid(opener, &status, 0) < 0 && errno == EINTR) {
            }
            code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 127;
        }
        ssize_t ignored = ::write(fds[1], &code, sizeof code);
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ::close(fds[0]);
        return -1;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return fds[0];
}
}  // namespace

LinkOpening::LinkOpening(LinkOpening&& o) noexcept : url_(std::move(o.url_)), fd_(o.fd_), outcome_(o.outcome_) {
    o.fd_ = -1;
}

LinkOpening& LinkOpening::operator=(LinkOpening&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        url_ = std::move(o.url_);
        fd_ = o.fd_;
        outcome_ = o.outcome_;
        o.fd_ = -1;
    }
    return *this;
}

LinkOpening::~LinkOpening() {
    if (fd_ >= 0) ::close(fd_);
}

LinkOpening::Outcome LinkOpening::outcome() {
    if (fd_ < 0) return outcome_;
    int code = 0;
    ssize_t n = ::read(fd_, &code, sizeof code);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return outcome_;
    ::close(fd_);
    fd_ = -1;
    if (n == static_cast<ssize_t>(sizeof code) && code == 0) {
        outcome_ = Outcome::Opened;
    } else {
        outcome_ = Outcome::Failed;
        if (n != static_cast<ssize_t>(sizeof code)) log::error("link not opened: " + url_ + " (the opener's watcher ended early)");
        else if (code == 127) log::error("link not opened: " + url_ + " (xdg-open cannot be started)");
        else log::error("link not opened: " + url_ + " (xdg-open ended with status " + std::to_string(code) + ")");
    }
    return outcome_;
}

LinkOpening openLink(const std::string& url) {
    using Outcome = LinkOpening::Outcome;
    if (!acceptable(url)) {
        log::error("link not opened: \"" + url + "\" is not a URL with a scheme");
        return LinkOpening(Outcome::Failed);
    }
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(gOpenerMutex);
        opener = gOpener;
    }
    if (opener) return LinkOpening(opener(url) ? Outcome::Opened : Outcome::Failed);
    LinkOpening l;
    l.url_ = url;
    l.fd_ = spawnOpener(url);
    if (l.fd_ < 0) {
        log::error("link not opened: " + url);
        return LinkOpening(Outcome::Failed);
    }
    return l;
}

void setLinkOpener(std::function<bool(const std::string&)> opener) {
    std::lock_guard lock(gOpenerMutex);
    gOpener = std::move(opener);
}

const std::string& applicationIdentifier() {
    static const std::string id = NG_APPLICATION_ID;
    return id;
}

std::string storeLink(const std::string& applicationId) {
    // The identifier goes into a query value: anything but unreserved characters is escaped.
    static const char* hex = "0123456789ABCDEF";
    std::string q;
    for (unsigned char c : applicationId) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
            q += static_cast<char>(c);
        } else {
            q += '%';
            q += hex[c >> 4];
            q += hex[c & 15];
        }
    }
    return "market://details?id=" + q;
}

void requestQuit() { gQuit = true; }
bool quitRequested() { return gQuit; }
void clearQuitRequest() { gQuit = false; }

}  // namespace host
