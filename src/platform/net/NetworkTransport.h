#pragma once
// The transport that reaches the real network on this platform: libcurl on the desktop, the
// browser's fetch in the web build. Same interface, same promises (see HttpTransport.h).
#include <memory>

#include "platform/net/HttpTransport.h"

std::unique_ptr<HttpTransport> MakeNetworkTransport();
