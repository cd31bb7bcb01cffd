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

// Starts xdg-open in a grandchild, so nothing is left to reap, and learns through a
// close-on-exec pipe whether the exec itself worked.
bool spawnOpener(const std::string& url) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // Everything the children need is made before fork: they only call async-signal-safe
    // functions.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
        }
        ::execvp(argv[0], const_cast<char* const*>(argv));
        int err = errno;
        ssize_t ignored = ::write(fds[1], &err, sizeof err);
        (void)ignored;
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    while ((n = ::read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    if (n == static_cast<ssize_t>(sizeof err)) {
        log::error(std::string("cannot start xdg-open: ") + std::strerror(err));
        return false;
    }
    return true;
}
}  // namespace

bool openLink(const std::string& url) {
    if (!acceptable(url)) {
        log::error("link not opened: \"" + url + "\" is not a URL with a scheme");
        return false;
    }
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(gOpenerMutex);
        opener = gOpener;
    }
    if (opener) return opener(url);
    if (!spawnOpener(url)) {
        log::error("link not opened: " + url);
        return false;
    }
    return true;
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
