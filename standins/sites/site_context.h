#pragma once
// What the handlers of both sites share: the knobs and counters, and the catalogue.
#include <string>

#include "standins/sites/catalogue.h"
#include "standins/sites/site_state.h"

namespace sites {

struct SiteContext {
  SiteState state;
  Database catalogue;      // opened in serialized mode: the handlers' threads share it
  std::string maker_host;  // host:port written into the conversion service's answers
};

}  // namespace sites
