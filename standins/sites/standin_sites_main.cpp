// standin-sites: the loopback torrent search site and maker's web server, and the tools that fill
// their catalogue.
//
//   standin-sites serve --catalogue DB [--torrent-port N] [--maker-port N] [--maker-host HOST:PORT] [--quiet]
//   standin-sites import DB FILE_OR_FOLDER...
//   standin-sites generate DB COUNT [--tag WORD] [--seed N]
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "standins/sites/catalogue.h"
#include "standins/sites/importer.h"
#include "standins/sites/sites_server.h"

namespace {

// Exit status 2 for bad usage, kept apart from 1 for runtime failures.
int Usage() {
  std::cerr
      << "usage:\n"
         "  standin-sites serve --catalogue DB [--torrent-port N] [--maker-port N] [--maker-host HOST:PORT] [--quiet]\n"
         "  standin-sites import DB FILE_OR_FOLDER...\n"
         "  standin-sites generate DB COUNT [--tag WORD] [--seed N]\n";
  return 2;
}

// "--name value" pairs after the positional arguments.
bool OptionValue(const std::vector<std::string>& args, const std::string& name, std::string& value) {
  // `i + 1 < size` keeps a trailing name with no value from matching. The first occurrence wins,
  // and `value` is left untouched when the option is absent, so callers' defaults survive.
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) {
      value = args[i + 1];
      return true;
    }
  return false;
}

bool HasFlag(const std::vector<std::string>& args, const std::string& name) {
  for (const std::string& arg : args)
    if (arg == name) return true;
  return false;
}

// The catalogue size is read after the import, so it includes rows that were already there.
void PrintReport(const sites::ImportReport& report, sqlite3* db) {
  std::cout << "imported " << report.added << ", refused " << report.refused << ", duplicates " << report.duplicates
            << "; catalogue holds " << sites::CatalogueSize(db) << " torrents\n";
}

int Serve(const std::vector<std::string>& args) {
  sites::SitesOptions options;
  std::string value;
  // Serving without a catalogue path is a usage error.
  if (!OptionValue(args, "--catalogue", options.catalogue_path)) return Usage();
  // atoi gives 0 for text that is not a number, and SitesOptions reads 0 as "any free port".
  if (OptionValue(args, "--torrent-port", value)) options.torrent_port = std::atoi(value.c_str());
  if (OptionValue(args, "--maker-port", value)) options.maker_port = std::atoi(value.c_str());
  OptionValue(args, "--maker-host", options.maker_host);
  // Request logging is on unless --quiet is given.
  options.log_requests = !HasFlag(args, "--quiet");

  // SIGTERM and SIGINT are collected here for the sigwait below.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  // Blocked before any thread starts, so that only the wait below receives them.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  sites::SitesServer server;
  std::string error;
  // A failed Start reports its reason and exits with 1; the server's destructor still calls Stop.
  if (!server.Start(options, error)) {
    std::cerr << "standin-sites: " << error << "\n";
    return 1;
  }
  // The maker host comes from the context, so a --maker-host override is what gets printed.
  std::cerr << "standin-sites: torrent site http://127.0.0.1:" << server.torrent_port() << "/bt, maker site http://"
            << server.context().maker_host << ", catalogue " << options.catalogue_path << " ("
            << sites::CatalogueSize(server.context().catalogue.get()) << " torrents)" << std::endl;
  int signal_number = 0;
  // Blocks the main thread until SIGTERM or SIGINT arrives, then shuts both sites down in order.
  sigwait(&stop_signals, &signal_number);
  server.Stop();
  return 0;
}

int Import(const std::vector<std::string>& args) {
  // At least the database and one file or folder are needed.
  if (args.size() < 2) return Usage();
  std::string error;
  sites::Database db = sites::OpenCatalogue(args[0], true, error);
  if (!db) {
    std::cerr << error << "\n";
    return 1;
  }
  // Per-file messages go to stderr and the summary goes to stdout.
  const sites::ImportReport report =
      sites::ImportTorrentFiles(db.get(), std::vector<std::string>(args.begin() + 1, args.end()), std::cerr);
  PrintReport(report, db.get());
  // Refused files are expected (the sample set carries a corrupt one); only an empty result fails.
  return report.added + report.duplicates > 0 ? 0 : 1;
}

int Generate(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  // Defaults apply when --tag or --seed is absent.
  std::string tag = "vorlek", seed = "1";
  OptionValue(args, "--tag", tag);
  OptionValue(args, "--seed", seed);
  std::string error;
  sites::Database db = sites::OpenCatalogue(args[0], true, error);
  if (!db) {
    std::cerr << error << "\n";
    return 1;
  }
  // COUNT goes through atoll and the seed through strtoul, so text that is not a number becomes 0
  // rather than an error.
  const sites::ImportReport report =
      sites::GenerateTorrents(db.get(), std::atoll(args[1].c_str()), tag,
                              static_cast<uint32_t>(std::strtoul(seed.c_str(), nullptr, 10)), std::cerr);
  PrintReport(report, db.get());
  // Unlike import, success depends only on nothing being refused.
  return report.refused == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // Everything after the command word is passed on, positional arguments first.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "serve") return Serve(args);
  if (command == "import") return Import(args);
  if (command == "generate") return Generate(args);
  return Usage();
}
