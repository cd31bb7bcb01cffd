#pragma once
// The application platform: opening a link in the desktop's handler, the application's
// identifier, and the request to quit that the window loop reads.
#include <functional>
#include <string>

namespace host {

// Opens `url` with xdg-open, started directly (no shell) with the URL as its one argument,
// and not waited for. Only URLs with a scheme ("market:", "https:" ...) are passed on.
// Returns false (and logs) when the URL is refused or the opener cannot be started.
bool openLink(const std::string& url);
// Tests: links go to `opener` instead of xdg-open (empty: back to xdg-open).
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
