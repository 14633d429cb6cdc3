/*
 * Dispatches loopback control requests by the part of the path after "/_control/" and reads or
 * changes the shared SiteState, taking its mutex for each access to the state it makes itself.
 * Knob setting passes each query parameter to ApplyKnob and gathers every error before answering.
 * Texts and uploaded files are stored in the state, and request counters are read or cleared.
 * Every answer is plain UTF-8 text: 200 on success, 400 for bad input and 404 for an unknown
 * command.
 */
#include "standins/sites/control_api.h"

#include <sstream>

namespace sites {

namespace {

void Answer(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text, "text/plain; charset=utf-8");
}

// A text given either as the "body" parameter or as the request body.
std::string TextOf(const httplib::Request& request) {
  return request.has_param("body") ? request.get_param_value("body") : request.body;
}

// Every parameter goes to ApplyKnob, even after an earlier one has failed. The 400 answer lists
// each error on its own line, and only a request with no errors gets the knob description back.
void SetKnobs(SiteContext& context, const httplib::Request& request, httplib::Response& response) {
  std::string errors;
  for (const auto& [name, value] : request.params) {
    const std::string error = ApplyKnob(context.state, name, value);
    if (!error.empty()) errors += error + "\n";
  }
  if (!errors.empty()) return Answer(response, 400, errors);
  Answer(response, 200, DescribeKnobs(context.state));
}

void ListCounts(SiteContext& context, httplib::Response& response) {
  std::ostringstream out;
  std::lock_guard lock(context.state.mutex);
  // Each line is the count, a tab, then the target, in the map's iteration order.
  for (const auto& [target, count] : context.state.counts) out << count << '\t' << target << '\n';
  Answer(response, 200, out.str());
}

}  // namespace

bool IsControlRequest(const httplib::Request& request) { return request.path.rfind("/_control/", 0) == 0; }

void HandleControl(SiteContext& context, const httplib::Request& request, httplib::Response& response) {
  // 10 is the length of "/_control/", which IsControlRequest checks as a prefix before this runs;
  // for example "/_control/set" gives "set".
  const std::string command = request.path.substr(10);
  SiteState& state = context.state;
  if (command == "set") return SetKnobs(context, request, response);
  if (command == "state") return Answer(response, 200, DescribeKnobs(state));
  if (command == "reset") {
    ResetState(state);
    return Answer(response, 200, "reset\n");
  }
  if (command == "count") {
    if (!request.has_param("path")) return Answer(response, 400, "count needs path=\n");
    return Answer(response, 200, std::to_string(RequestCount(state, request.get_param_value("path"))));
  }
  if (command == "counts") return ListCounts(context, response);
  if (command == "reset_counts") {
    std::lock_guard lock(state.mutex);
    state.counts.clear();
    return Answer(response, 200, "counts cleared\n");
  }
  // The text comes from the "body" parameter if present, else the request body, and replaces
  // whatever the matching state field held before.
  if (command == "ver" || command == "black") {
    const std::string text = TextOf(request);
    std::lock_guard lock(state.mutex);
    (command == "ver" ? state.ver_body : state.black_body) = text;
    return Answer(response, 200, "stored " + std::to_string(text.size()) + " bytes\n");
  }
  if (command == "file") {
    const std::string name = request.get_param_value("name");
    // Refusing '/' keeps the name a single path segment, so it comes back exactly as
    // "/files/<name>" on the maker site.
    if (name.empty() || name.find('/') != std::string::npos)
      return Answer(response, 400, "file needs name= without '/'\n");
    std::lock_guard lock(state.mutex);
    state.files[name] = request.body;
    return Answer(response, 200, "stored /files/" + name + " (" + std::to_string(request.body.size()) + " bytes)\n");
  }
  Answer(response, 404, "unknown control command: " + command + "\n");
}

}  // namespace sites
