#pragma once
// The application platform: opening a link in the desktop's handler, the application's
// identifier, and the request to quit that the window loop reads.
#include <functional>
#include <string>

namespace host {

// A link handed to the desktop's opener, and what became of it once the opener has ended.
class LinkOpening {
public:
    enum class Outcome { Pending, Opened, Failed };

    LinkOpening() = default;
    explicit LinkOpening(Outcome known) : outcome_(known) {}
    LinkOpening(LinkOpening&& o) noexcept;
    LinkOpening& operator=(LinkOpening&& o) noexcept;
    ~LinkOpening();

    // Learns the outcome without waiting: Pending until the opener has ended; Opened when it
    // ended with status 0, Failed otherwise (logged once, with the status).
    Outcome outcome();
    // Nothing was asked (a default LinkOpening).
    bool none() const { return outcome_ == Outcome::Pending && fd_ < 0; }

private:
    friend LinkOpening openLink(const std::string& url);
    std::string url_;
    int fd_ = -1;  // read end of the pipe the opener's status comes through
    Outcome outcome_ = Outcome::Pending;
};

// Opens `url` with xdg-open, started directly (no shell) with the URL as its one argument,
// and not waited for. Only URLs with a scheme ("market:", "https:" ...) are passed on.
// Failed at once (and logged) when the URL is refused or the opener cannot be started.
LinkOpening openLink(const std::string& url);
// Tests: links go to `opener` instead of xdg-open (empty: back to xdg-open); its result is the
// outcome at once.
void setLinkOpener(std::function<bool(const std::string& url)> opener);

// The identifier the platform knows this application by (its store identifier), fixed at
// build time (NG_APPLICATION_ID, default "org.neurogarden.app").
const std::string& applicationIdentifier();
// The store's details page for an application identifier, in the store's own URI scheme.
std::string storeLink(const std::string& applicationId);

// Asks the application to quit at the end of this frame; the window loop reads it.
void requestQuit();
bool quitRequested();
void clearQuitRequest();

}  // namespace host
