#pragma once
// The loopback control API, served under "/_control/" on both ports: tests set knobs and texts,
// upload files and read request counters (see README.md for the list).
#include <httplib.h>

#include "standins/sites/site_context.h"

namespace sites {

bool IsControlRequest(const httplib::Request& request);

void HandleControl(SiteContext& context, const httplib::Request& request, httplib::Response& response);

}  // namespace sites
