#pragma once
// Resets (TCP RST) the connection a request came on, for the "connection reset" scenarios. The
// HTTP library does not hand out its sockets, so the socket is found by its two port numbers.
#include <httplib.h>

namespace sites {

// After this the library's later writes and close act on a harmless unconnected socket.
bool ResetConnection(const httplib::Request& request);

}  // namespace sites
