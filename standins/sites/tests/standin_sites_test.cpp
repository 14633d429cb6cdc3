// The stand-in sites served in-process on free ports, over a catalogue of the fixture torrents
// and generated ones, and spoken to over real sockets.
#include <arpa/inet.h>
#include <gumbo.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "core/bencode.h"
#include "core/sha1.h"
#include "standins/sites/importer.h"
#include "standins/sites/maker_site.h"
#include "standins/sites/sites_server.h"
#include "standins/sites/web_text.h"

namespace {

namespace fs = std::filesystem;

// A reply as read off the socket. The accessors parse it on demand and give 0 or empty strings
// when the bytes are too short or lack a part, which is how timed-out and reset replies are read.
struct Reply {
  std::string bytes;       // everything received, headers included
  bool reset = false;      // the peer reset the connection
  bool timed_out = false;  // nothing more arrived within the wait and the connection stayed open
  // The status code follows the nine-character "HTTP/1.x " prefix. For "HTTP/1.0 200 OK", atoi
  // reads "200 OK" and stops at the space, giving 200. Replies of 12 bytes or fewer give 0.
  int status() const { return bytes.size() > 12 ? std::atoi(bytes.c_str() + 9) : 0; }
  std::string body() const {
    // The body is everything after the first blank line. A reply cut off inside its headers has no
    // body and gives an empty string.
    const size_t end = bytes.find("\r\n\r\n");
    return end == std::string::npos ? "" : bytes.substr(end + 4);
  }
  std::string header(const std::string& name) const {
    // The match is case-sensitive and needs the name to start a line, so the status line never
    // matches. A match past the blank line is body text and is ignored.
    const size_t at = bytes.find("\r\n" + name + ": ");
    if (at == std::string::npos || at > bytes.find("\r\n\r\n")) return "";
    // The start skips the CRLF, the name and ": ". For "\r\nContent-Length: 4\r\n" this yields
    // "4".
    const size_t start = at + 4 + name.size();
    return bytes.substr(start, bytes.find("\r\n", start) - start);
  }
};

// Deleter for unique_ptr<int>: it closes the descriptor and frees the heap int holding it, so
// every return path in RawRequest closes the socket.
struct SocketCloser {
  void operator()(int* fd) const {
    close(*fd);
    delete fd;
  }
};

// One HTTP/1.0 request with the target sent exactly as given (no client-side encoding).
Reply RawRequest(int port, const std::string& target, const std::string& method = "GET", const std::string& body = "",
                 std::chrono::milliseconds wait = std::chrono::seconds(10), const std::string& headers = "") {
  Reply reply;
  std::unique_ptr<int, SocketCloser> fd(new int(socket(AF_INET, SOCK_STREAM, 0)));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed connect returns an empty reply with neither flag set, so status() gives 0.
  if (connect(*fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return reply;
  // HTTP/1.0 makes the server close after its reply, which is what ends the read loop below.
  // Content-Length is always sent, as 0 for a GET without a body. Extra headers must each end with
  // CRLF.
  const std::string request = method + " " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + headers +
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  // MSG_NOSIGNAL turns a write to a connection the site already reset into an error return instead
  // of a SIGPIPE that would kill the test.
  send(*fd, request.data(), request.size(), MSG_NOSIGNAL);
  char buffer[65536];
  for (;;) {
    pollfd ready{*fd, POLLIN, 0};
    // The wait applies to each poll, not to the whole reply. A site sending one byte a second
    // still finishes under a 1500 ms wait, while a held connection ends with timed_out and
    // whatever had arrived.
    if (poll(&ready, 1, static_cast<int>(wait.count())) == 0) {
      reply.timed_out = true;
      break;
    }
    const ssize_t got = recv(*fd, buffer, sizeof buffer, 0);
    // Only ECONNRESET counts as a reset. Other errors and an orderly close (0) just end the read.
    if (got < 0) reply.reset = errno == ECONNRESET;
    if (got <= 0) break;
    reply.bytes.append(buffer, got);
  }
  return reply;
}

// Reads the whole file as raw bytes; the result is empty if the file cannot be opened.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// What the search worker takes from a page, read from the tree a browser-grade parser builds.
struct ReadItem {
  // Every field holds the raw text or href, untrimmed. Fields whose markup is absent stay empty,
  // and the defaulted == compares all six.
  std::string title, size, magnet, thunder, date, heat;
  bool operator==(const ReadItem&) const = default;
};

// Returns the whole class attribute, so an element with class "search-item extra" is not
// "search-item"; callers compare exact strings. Only element nodes may be passed in.
std::string ClassOf(const GumboNode* node) {
  const GumboAttribute* attribute = gumbo_get_attribute(&node->v.element.attributes, "class");
  return attribute ? attribute->value : "";
}

// Appends the node and every element under it in document order. Text and other non-element nodes
// are skipped.
void CollectElements(const GumboNode* node, std::vector<const GumboNode*>& out) {
  if (node->type != GUMBO_NODE_ELEMENT) return;
  out.push_back(node);
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) CollectElements(static_cast<const GumboNode*>(children.data[i]), out);
}

// Concatenates all text and whitespace under the node in document order, so a span's text includes
// its pills' text. Comments and other node kinds add nothing.
std::string TextOf(const GumboNode* node) {
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) return node->v.text.text;
  if (node->type != GUMBO_NODE_ELEMENT) return "";
  std::string text;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) text += TextOf(static_cast<const GumboNode*>(children.data[i]));
  return text;
}

// Each element whose class is exactly "search-item" becomes one item, even when none of its parts
// are found. The parts are taken from anywhere inside it, in document order.
std::vector<ReadItem> ReadItems(const std::string& html) {
  // The parsed tree is freed when output goes out of scope, so no node pointer may outlive this
  // call.
  std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
      gumbo_parse(html.c_str()), [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
  std::vector<const GumboNode*> all;
  CollectElements(output->root, all);
  std::vector<ReadItem> items;
  for (const GumboNode* node : all) {
    if (ClassOf(node) != "search-item") continue;
    std::vector<const GumboNode*> inside;
    CollectElements(node, inside);
    ReadItem item;
    bool titled = false;
    for (const GumboNode* element : inside) {
      const std::string class_name = ClassOf(element);
      // Only the first item-title counts, so a later element with that class inside the item
      // cannot overwrite the title.
      if (class_name == "item-title" && !titled) {
        item.title = TextOf(element);
        titled = true;
      }
      // A download link is sorted by what its href contains; a link containing neither word is
      // ignored.
      if (class_name == "download") {
        const std::string href = gumbo_get_attribute(&element->v.element.attributes, "href")->value;
        if (href.find("magnet") != std::string::npos) item.magnet = href;
        if (href.find("thunder") != std::string::npos) item.thunder = href;
      }
      // The labels live in spans. The span's whole text is searched for a label, and its pill is
      // picked by class. Size and heat both use the yellow pill and are told apart only by their
      // labels.
      if (element->v.element.tag != GUMBO_TAG_SPAN) continue;
      const std::string label = TextOf(element);
      std::vector<const GumboNode*> pills;
      // The span itself is among the pills, so a span carrying a pill class with the label in its
      // own text also matches.
      CollectElements(element, pills);
      for (const GumboNode* pill : pills) {
        if (label.find("文件大小") != std::string::npos && ClassOf(pill) == "cpill yellow-pill")
          item.size = TextOf(pill);
        if (label.find("收录时间") != std::string::npos && ClassOf(pill) == "cpill blue-pill") item.date = TextOf(pill);
        if (label.find("活跃热度") != std::string::npos && ClassOf(pill) == "cpill yellow-pill")
          item.heat = TextOf(pill);
      }
    }
    items.push_back(item);
  }
  return items;
}

// The worker's way of finding the next page in the pager's markup.
std::string NextPageHref(const std::string& page) {
  // 26 is the length of the opening div tag. The pager is the text from there up to the first
  // closing div after it.
  const size_t start = page.find("<div class=\"bottom-pager\">");
  if (start == std::string::npos) return "";
  const std::string pager = page.substr(start + 26, page.find("</div>", start) - start - 26);
  // The current page is shown in a span, and the next page is whatever link follows it after
  // "</span>" and one more character. With nothing after the span, as in "<span>1</span>\n</div>",
  // there is no next page.
  const size_t span = pager.find("</span>");
  if (span == std::string::npos || span + 8 > pager.size()) return "";
  std::string rest = pager.substr(span + 8);
  // Only a link to a search address counts as a next page.
  if (rest.find("/search/") == std::string::npos) return "";
  const size_t href = rest.find("href=");
  // Skips "href=" and the opening quote; the address then runs to the closing quote and is
  // returned as written on the page.
  rest = rest.substr(href == std::string::npos ? 5 : href + 6);
  return rest.substr(0, rest.find('"'));
}

// One catalogue and one server are shared by all tests in the suite. SetUp resets the server
// before each test, so a knob one test sets does not leak into the next.
class StandinSites : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder name carries the process id, so separate runs do not share a catalogue. folder_
    // and server_ are heap statics so they outlive the individual tests.
    folder_ = new fs::path(fs::temp_directory_path() / ("standin-sites-test-" + std::to_string(getpid())));
    fs::create_directories(*folder_);
    const std::string catalogue = (*folder_ / "catalogue.db").string();
    std::string error;
    sites::Database db = sites::OpenCatalogue(catalogue, true, error);
    ASSERT_TRUE(db) << error;
    std::ostringstream log;
    // Of the fixture torrents, five must import and one, corrupt.torrent, must be refused and
    // named in the log.
    const sites::ImportReport imported = sites::ImportTorrentFiles(db.get(), {VORLEK_TORRENT_FIXTURES}, log);
    EXPECT_EQ(imported.added, 5);
    EXPECT_EQ(imported.refused, 1);
    EXPECT_NE(log.str().find("corrupt.torrent"), std::string::npos) << log.str();
    // Twenty-five generated torrents share the keyword "pagetest", which the paging tests search
    // for. At a page size of 10 they fill pages of 10, 10 and 5.
    const sites::ImportReport generated = sites::GenerateTorrents(db.get(), 25, "pagetest", 7, log);
    EXPECT_EQ(generated.added, 25);
    // The catalogue is closed before the server opens it by path.
    db.reset();

    server_ = new sites::SitesServer;
    sites::SitesOptions options;
    options.catalogue_path = catalogue;
    // Port 0 lets the server take free ports, which are read back through torrent_port() and
    // maker_port().
    options.torrent_port = 0;
    options.maker_port = 0;
    ASSERT_TRUE(server_->Start(options, error)) << error;
  }

  static void TearDownTestSuite() {
    // The server is deleted first, so it no longer holds the catalogue when the folder is removed.
    delete server_;
    fs::remove_all(*folder_);
    delete folder_;
  }

  // Every test starts from the defaults. The reset restores the knobs and the version text and
  // drops uploaded files, as MakerTextsAndFiles checks at its end.
  void SetUp() override { ASSERT_EQ(Control("/_control/reset").status(), 200); }

  static Reply Torrent(const std::string& target) { return RawRequest(server_->torrent_port(), target); }
  static Reply Maker(const std::string& target) { return RawRequest(server_->maker_port(), target); }
  // Control addresses go to the torrent port. The maker port takes some of them too, such as
  // "/_control/ver".
  static Reply Control(const std::string& target) { return RawRequest(server_->torrent_port(), target); }
  // What a held or trickling reply has sent after 300 ms, when the request is given up.
  static Reply FirstBytes(int port, const std::string& target) {
    return RawRequest(port, target, "GET", "", std::chrono::milliseconds(300));
  }
  // The site broke the connection off before sending a byte.
  static bool ResetWithoutAByte(const Reply& reply) { return reply.reset && reply.bytes.empty(); }
  // The site held the connection without sending a byte.
  static bool HeldWithoutAByte(const Reply& reply) { return reply.timed_out && reply.bytes.empty(); }
  static int64_t RequestCountOf(const std::string& path) {
    // The path is percent-encoded as a query value so its own '?', '%' or non-ASCII bytes survive.
    // stoll throws if the body is not a number.
    return std::stoll(Control("/_control/count?path=" + sites::PercentEncode(path)).body());
  }

  static fs::path* folder_;
  static sites::SitesServer* server_;
};

fs::path* StandinSites::folder_ = nullptr;
sites::SitesServer* StandinSites::server_ = nullptr;

TEST_F(StandinSites, ResultPageCarriesWhatTheWorkerReads) {
  // The "numbers" fixture is the only match. Its date and heat are functions of the info hash, so
  // the test computes them with the site's own functions.
  const Reply reply = Torrent("/bt/search/numbers-first-asc-1");
  ASSERT_EQ(reply.status(), 200);
  EXPECT_EQ(reply.header("Content-Type"), "text/html; charset=utf-8");
  const std::vector<ReadItem> items = ReadItems(reply.body());
  ASSERT_EQ(items.size(), 1u);
  // The thunder link is the Base64 of the magnet wrapped in "AA" and "ZZ".
  const ReadItem expected{
      "numbers",
      "6 B",
      "magnet:?xt=urn:btih:89d97c2261a21b040cf11caa661a3ba7233bb7e6",
      "thunder://" + sites::Base64Encode("AAmagnet:?xt=urn:btih:89d97c2261a21b040cf11caa661a3ba7233bb7e6ZZ"),
      sites::AddedDateFor("89d97c2261a21b040cf11caa661a3ba7233bb7e6"),
      std::to_string(sites::HeatFor("89d97c2261a21b040cf11caa661a3ba7233bb7e6"))};
  EXPECT_EQ(items[0], expected);
  // The 20 characters of "magnet:?xt=urn:btih:" plus 40 hex digits give 60.
  EXPECT_EQ(items[0].magnet.size(), 60u);
  EXPECT_EQ(NextPageHref(reply.body()), "");  // one page only: the search ends here
}

TEST_F(StandinSites, PagingFollowsThreePagesInOrder) {
  ASSERT_EQ(Control("/_control/set?page_size=10").status(), 200);
  std::string target = "/bt/search/pagetest-first-asc-1";
  std::vector<std::string> magnets;
  int pages = 0;
  // The ten-page cap stops the loop if the pager never ends.
  while (!target.empty() && pages < 10) {
    const Reply reply = Torrent(target);
    ASSERT_EQ(reply.status(), 200) << target;
    for (const ReadItem& item : ReadItems(reply.body())) magnets.push_back(item.magnet);
    ++pages;
    const std::string href = NextPageHref(reply.body());
    // The pager's href lacks the "/bt" prefix that this site's addresses carry.
    target = href.empty() ? "" : "/bt" + href;
  }
  EXPECT_EQ(pages, 3);
  ASSERT_EQ(magnets.size(), 25u);
  // Sorting and then unique checks that no magnet appeared on two pages.
  std::sort(magnets.begin(), magnets.end());
  EXPECT_EQ(std::unique(magnets.begin(), magnets.end()), magnets.end());
  // Page 3 was requested exactly once, so the loop stopped there rather than fetching it again.
  EXPECT_EQ(RequestCountOf("/bt/search/pagetest-first-asc-3"), 1);
}

TEST_F(StandinSites, PageSizeAndPagesBeyondTheEnd) {
  ASSERT_EQ(Control("/_control/set?page_size=3").status(), 200);
  EXPECT_EQ(ReadItems(Torrent("/bt/search/pagetest-first-asc-1").body()).size(), 3u);
  // At 3 per page, page 9 starts at offset 24 and holds only the 25th item. Page 10 starts past
  // the end and is empty but is still answered as a page.
  EXPECT_EQ(ReadItems(Torrent("/bt/search/pagetest-first-asc-9").body()).size(), 1u);
  EXPECT_EQ(ReadItems(Torrent("/bt/search/pagetest-first-asc-10").body()).size(), 0u);
  const Reply none = Torrent("/bt/search/nothing%20matches%20this-first-asc-1");
  EXPECT_EQ(ReadItems(none.body()).size(), 0u);
  // With no results the pager shows the current page 1 and no link, which NextPageHref reads as
  // the end.
  EXPECT_NE(none.body().find("<div class=\"bottom-pager\"><span>1</span>\n</div>"), std::string::npos);
}

TEST_F(StandinSites, KeywordsArriveDecoded) {
  struct Case {
    const char* target;
    const char* shown;  // the keyword in the search box, escaped
    size_t results;
  };
  const Case cases[] = {
      {"/bt/search/a%2Fb%3Fc%23d%20..%40-first-asc-1", "a/b?c#d ..@", 0},
      {"/bt/search/Leaves%20of%20GRASS-first-asc-1", "Leaves of GRASS", 1},
      {"/bt/search/%e6%a0%b7-first-asc-1", "样", 0},
      {"/bt/search/%3Cb%3E%22-first-asc-1", "&lt;b&gt;&quot;", 0},
      {"/bt/search/alice.txt-first-asc-1", "alice.txt", 1},
      {"/bt/search/numbers%202.txt-first-asc-1", "numbers 2.txt", 1},  // file names match too
      {"/bt/search/中文alice-first-asc-1", "中文alice", 0},            // raw UTF-8
  };
  // Each keyword is percent-decoded by the site and shown back in the search box with HTML
  // escapes. The counts say which keywords match a catalogue name.
  for (const Case& c : cases) {
    const Reply reply = Torrent(c.target);
    ASSERT_EQ(reply.status(), 200) << c.target;
    // The shown keyword proves the decoding: "%2F", "%3F", "%23" and "%40" come back as "/", "?",
    // "#" and "@", and lowercase escapes decode like uppercase ones.
    EXPECT_NE(reply.body().find("name=\"q\" value=\"" + std::string(c.shown) + "\""), std::string::npos) << c.target;
    EXPECT_EQ(ReadItems(reply.body()).size(), c.results) << c.target;
  }
}

TEST_F(StandinSites, ChineseKeywordsFindChineseNames) {
  // The generator names a third of its torrents in Chinese; one such name is looked up by two,
  // then by three or more characters (the scan and the trigram index).
  ASSERT_EQ(Control("/_control/set?page_size=100").status(), 200);
  // With 100 per page, all 25 generated torrents come back on page 1.
  std::string chinese_title;
  for (const ReadItem& item : ReadItems(Torrent("/bt/search/pagetest-first-asc-1").body()))
    if (static_cast<unsigned char>(item.title[0]) >= 0x80) chinese_title = item.title;
  ASSERT_FALSE(chinese_title.empty());
  // The name up to its first '.' is the word that is searched for.
  const std::string word = chinese_title.substr(0, chinese_title.find('.'));
  // Six bytes are two Chinese characters of three UTF-8 bytes each. The term is percent-encoded
  // before it is sent.
  for (const std::string& term : {word.substr(0, 6), word}) {
    bool found = false;
    for (const ReadItem& item : ReadItems(Torrent("/bt/search/" + sites::PercentEncode(term) + "-first-asc-1").body()))
      found = found || item.title == chinese_title;
    EXPECT_TRUE(found) << term;
  }
}

TEST_F(StandinSites, ConversionServiceAnswersSeventyFiveCharacters) {
  const std::string fixture = ReadFile(fs::path(VORLEK_TORRENT_FIXTURES) / "leaves.torrent");
  // Both queries name the leaves fixture, one with lowercase escapes and hex and one with
  // uppercase, and each must lead to the same file.
  for (const std::string query : {"magnet%3a%3fxt%3durn%3abtih%3ad2474e86c95b19b8bcfdb92bc12c9d44667cfa36",
                                  "magnet%3A%3Fxt%3Durn%3Abtih%3AD2474E86C95B19B8BCFDB92BC12C9D44667CFA36"}) {
    const Reply reply = Maker("/downclient.asp?url=" + query);
    ASSERT_EQ(reply.status(), 200);
    const std::string body = reply.body();
    // The service's answer is the address alone between the body tags. It must be 75 characters
    // long and point back at the maker port on 127.0.0.1.
    const size_t start = body.find("<body>") + 6;
    const std::string address = body.substr(start, body.find("</body>") - start);
    ASSERT_EQ(address.size(), 75u) << address;
    const std::string prefix = "http://127.0.0.1:" + std::to_string(server_->maker_port());
    ASSERT_EQ(address.rfind(prefix, 0), 0u) << address;
    // Fetching that address must return the fixture's bytes unchanged, typed as a torrent file.
    const Reply file = Maker(address.substr(prefix.size()));
    EXPECT_EQ(file.status(), 200);
    EXPECT_EQ(file.header("Content-Type"), "application/x-bittorrent");
    EXPECT_EQ(file.body(), fixture);
  }
  // An unknown hash of forty 'a's and a hash that is not forty hex digits both get a page without
  // any address in it.
  const Reply unknown = Maker("/downclient.asp?url=magnet%3a%3fxt%3durn%3abtih%3a" + std::string(40, 'a'));
  EXPECT_EQ(unknown.body().find("http://"), std::string::npos);
  const Reply malformed_link = Maker("/downclient.asp?url=magnet%3a%3fxt%3durn%3abtih%3azz");
  EXPECT_EQ(malformed_link.body().find("http://"), std::string::npos);
}

TEST_F(StandinSites, ConversionKnobs) {
  const std::string service =
      "/downclient.asp?url=magnet%3a%3fxt%3durn%3abtih%3a722fe65b2aa26d14f35b4ad627d20236e481d924";
  // The test server's port differs from 18432, so the padding may too: ask the service.
  const std::string body = Maker(service).body();
  const std::string address = body.substr(body.find("<body>") + 6, 75);
  const std::string path = address.substr(address.find('/', 7));
  EXPECT_EQ(Maker(path).status(), 200);

  // Knobs stay set until changed, so each step below overrides the file or service mode set before
  // it.
  ASSERT_EQ(Control("/_control/set?torrent_file=404").status(), 200);
  EXPECT_EQ(Maker(path).status(), 404);
  ASSERT_EQ(Control("/_control/set?torrent_file=reset").status(), 200);
  EXPECT_TRUE(ResetWithoutAByte(Maker(path)));

  // downclient=fail keeps the service answering but without an address; hang holds the connection
  // with nothing sent.
  ASSERT_EQ(Control("/_control/set?downclient=fail").status(), 200);
  EXPECT_EQ(Maker(service).body().find("http://"), std::string::npos);

  ASSERT_EQ(Control("/_control/set?downclient=hang").status(), 200);
  EXPECT_TRUE(HeldWithoutAByte(FirstBytes(server_->maker_port(), service)));
}

TEST_F(StandinSites, StatisticsHitsAreCountedAndCleared) {
  EXPECT_EQ(Maker("/mirtel/tj.html").status(), 200);
  EXPECT_EQ(Maker("/mirtel/tj.html").status(), 200);
  EXPECT_EQ(Maker("/mirtel/tj3.html").status(), 200);
  // Counts are kept per path, and a path never requested reads 0.
  EXPECT_EQ(RequestCountOf("/mirtel/tj.html"), 2);
  EXPECT_EQ(RequestCountOf("/mirtel/tj2.html"), 0);
  EXPECT_EQ(RequestCountOf("/mirtel/tj3.html"), 1);
  // The full listing gives one "count\tpath" line per path.
  EXPECT_NE(Control("/_control/counts").body().find("2\t/mirtel/tj.html\n"), std::string::npos);
  ASSERT_EQ(Control("/_control/reset_counts").status(), 200);
  EXPECT_EQ(RequestCountOf("/mirtel/tj.html"), 0);
  // Escaped and unescaped forms of one address count together.
  Torrent("/bt/search/%E6%A0%B7-first-asc-1");
  EXPECT_EQ(RequestCountOf("/bt/search/样-first-asc-1"), 1);
  EXPECT_EQ(RequestCountOf("/bt/search/%E6%A0%B7-first-asc-1"), 1);
}

TEST_F(StandinSites, MakerTextsAndFiles) {
  // This is the default version text. The blacklist is served GBK-encoded unless text_charset is
  // utf-8.
  EXPECT_EQ(Maker("/mirtel/ver.txt").body(), "*1100@@*");
  EXPECT_EQ(Maker("/mirtel/black.txt").body(), sites::Utf8ToGbk(sites::DefaultBlacklistText()));
  ASSERT_EQ(Control("/_control/set?text_charset=utf-8").status(), 200);
  EXPECT_EQ(Maker("/mirtel/black.txt").body(), sites::DefaultBlacklistText());

  const std::string version = "*1101@有新版本@http://127.0.0.1/files/setup.exe*\r\n";
  // The version text is posted as a raw body to the maker port and served back byte for byte, line
  // ending included.
  EXPECT_EQ(RawRequest(server_->maker_port(), "/_control/ver", "POST", version).status(), 200);
  EXPECT_EQ(Maker("/mirtel/ver.txt").body(), version);
  // The blacklist arrives percent-encoded as a query value. text_charset=utf-8 still holds, so it
  // comes back as UTF-8.
  EXPECT_EQ(Control("/_control/black?body=%2A%E5%81%B7").status(), 200);
  EXPECT_EQ(Maker("/mirtel/black.txt").body(), "*偷");

  // ver_mode=missing makes the version file answer 404.
  ASSERT_EQ(Control("/_control/set?ver_mode=missing").status(), 200);
  EXPECT_EQ(Maker("/mirtel/ver.txt").status(), 404);

  // 100000 bytes of i*7 mod 256, NUL bytes included, so any text handling of the upload would show
  // up in the round trip.
  std::string installer(100000, '\0');
  for (size_t i = 0; i < installer.size(); ++i) installer[i] = static_cast<char>(i * 7);
  EXPECT_EQ(RawRequest(server_->maker_port(), "/_control/file?name=setup.exe", "POST", installer).status(), 200);
  EXPECT_EQ(Maker("/files/setup.exe").body(), installer);
  // Only names that were uploaded are served.
  EXPECT_EQ(Maker("/files/other.exe").status(), 404);
  EXPECT_NE(Maker("/mirtel/help.html").body().find("使用帮助"), std::string::npos);

  // A reset drops uploaded files and restores the default version text.
  ASSERT_EQ(Control("/_control/reset").status(), 200);
  EXPECT_EQ(Maker("/files/setup.exe").status(), 404);
  EXPECT_EQ(Maker("/mirtel/ver.txt").body(), "*1100@@*");
}

TEST_F(StandinSites, BadKnobsAreRefused) {
  // Each refused knob answers 400 and unknown control paths answer 404. Afterwards the state still
  // shows the default page size of 10.
  EXPECT_EQ(Control("/_control/set?page_size=0").status(), 400);
  EXPECT_EQ(Control("/_control/set?charset=latin1").status(), 400);
  EXPECT_EQ(Control("/_control/set?no_such_knob=1").status(), 400);
  EXPECT_EQ(Control("/_control/nonsense").status(), 404);
  EXPECT_NE(Control("/_control/state").body().find("page_size=10\n"), std::string::npos);
}

TEST_F(StandinSites, MalformedMarkupReadsTheSameItems) {
  const std::vector<ReadItem> clean = ReadItems(Torrent("/bt/search/numbers-first-asc-1").body());
  // The malformed knob adds stray markup such as "</td>". The parser must recover the same items
  // as from the clean page.
  ASSERT_EQ(Control("/_control/set?malformed=1").status(), 200);
  const std::string sloppy = Torrent("/bt/search/numbers-first-asc-1").body();
  EXPECT_NE(sloppy.find("</td>"), std::string::npos);
  EXPECT_EQ(ReadItems(sloppy), clean);
}

TEST_F(StandinSites, ShapeKnobs) {
  // ok_item puts an item titled "ok" first, so with three catalogue items per page four items are
  // read. extra_class adds one more item under a different class.
  ASSERT_EQ(Control("/_control/set?ok_item=1&extra_class=1&page_size=3").status(), 200);
  const std::string first = Torrent("/bt/search/pagetest-first-asc-1").body();
  const std::vector<ReadItem> items = ReadItems(first);
  ASSERT_EQ(items.size(), 4u);  // the extra-class item is not a "search-item"
  EXPECT_EQ(items[0].title, "ok");
  EXPECT_NE(first.find("class=\"search-item extra\""), std::string::npos);
  // Page 2 has only the catalogue's three, so the added items appear on page 1 only.
  EXPECT_EQ(ReadItems(Torrent("/bt/search/pagetest-first-asc-2").body()).size(), 3u);

  ASSERT_EQ(Control("/_control/set?no_pager=1").status(), 200);
  EXPECT_EQ(Torrent("/bt/search/pagetest-first-asc-1").body().find("bottom-pager"), std::string::npos);

  // huge_kb pads the page past 2048 KiB without changing the four items read from it.
  ASSERT_EQ(Control("/_control/set?huge_kb=2048").status(), 200);
  const std::string huge = Torrent("/bt/search/pagetest-first-asc-1").body();
  EXPECT_GT(huge.size(), 2048u * 1024);
  EXPECT_EQ(ReadItems(huge).size(), 4u);
}

TEST_F(StandinSites, GbkPages) {
  struct Case {
    const char* charset;
    const char* content_type;
    bool meta;
  };
  for (const Case c : {Case{"gbk", "text/html; charset=gbk", true}, Case{"gbk-meta", "text/html", true},
                       Case{"gbk-header", "text/html; charset=gbk", false}}) {
    ASSERT_EQ(Control(std::string("/_control/set?charset=") + c.charset).status(), 200);
    const Reply reply = Torrent("/bt/search/numbers-first-asc-1");
    EXPECT_EQ(reply.header("Content-Type"), c.content_type) << c.charset;
    EXPECT_NE(reply.body().find(sites::Utf8ToGbk("文件大小")), std::string::npos) << c.charset;
    EXPECT_EQ(reply.body().find("文件大小"), std::string::npos) << c.charset;
    EXPECT_EQ(reply.body().find("charset=gbk\">") != std::string::npos, c.meta) << c.charset;
  }
}

TEST_F(StandinSites, ResetAndStalledPages) {
  // Pages 2 and 3 fail in different ways, while page 1 still answers normally.
  ASSERT_EQ(Control("/_control/set?reset_page=2&stall_page=3&page_size=10").status(), 200);
  EXPECT_EQ(Torrent("/bt/search/pagetest-first-asc-1").status(), 200);
  EXPECT_TRUE(ResetWithoutAByte(Torrent("/bt/search/pagetest-first-asc-2")));

  // A stalled page sends full headers and part of the body, then holds. The status reads 200 and
  // the body stops short of the announced Content-Length.
  const Reply stalled = FirstBytes(server_->torrent_port(), "/bt/search/pagetest-first-asc-3");
  EXPECT_TRUE(stalled.timed_out);
  EXPECT_EQ(stalled.status(), 200);
  EXPECT_LT(stalled.body().size(), static_cast<size_t>(std::stoul(stalled.header("Content-Length"))));
  EXPECT_NE(stalled.body().find("<html"), std::string::npos);
}

// The text files' failure modes: reset at once, silent until a reset, or a byte a second, which
// keeps every single read's wait short while the whole reply takes seconds.
TEST_F(StandinSites, MakerTextsResetHangOrTrickle) {
  // A four-byte blacklist, "*ab*", makes the trickle last several seconds.
  ASSERT_EQ(Control("/_control/black?body=*ab*").status(), 200);
  ASSERT_EQ(Control("/_control/set?ver_mode=reset&black_mode=trickle").status(), 200);
  EXPECT_TRUE(ResetWithoutAByte(Maker("/mirtel/ver.txt")));

  // After 300 ms only the first byte has come, while Content-Length already announces all four.
  const Reply early = FirstBytes(server_->maker_port(), "/mirtel/black.txt");
  EXPECT_TRUE(early.timed_out);
  EXPECT_EQ(early.header("Content-Length"), "4");
  EXPECT_EQ(early.body(), "*");
  const auto start = std::chrono::steady_clock::now();
  // Each poll waits up to 1500 ms, longer than the gap between bytes, so the whole text arrives.
  // Three one-second gaps make 2500 ms a lower bound with some slack.
  const Reply trickled =
      RawRequest(server_->maker_port(), "/mirtel/black.txt", "GET", "", std::chrono::milliseconds(1500));
  EXPECT_EQ(trickled.body(), "*ab*");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));

  ASSERT_EQ(Control("/_control/set?ver_mode=hang").status(), 200);
  EXPECT_TRUE(HeldWithoutAByte(FirstBytes(server_->maker_port(), "/mirtel/ver.txt")));
  // An unknown mode is refused.
  EXPECT_EQ(Control("/_control/set?ver_mode=sideways").status(), 400);
}

TEST_F(StandinSites, AnswersAreNeverCompressed) {
  for (const std::string target : {"/bt/search/numbers-first-asc-1", "/mirtel/ver.txt"}) {
    // Targets under "/bt" go to the torrent port and the others go to the maker port.
    const int port = target[1] == 'b' ? server_->torrent_port() : server_->maker_port();
    const Reply reply = RawRequest(port, target, "GET", "", std::chrono::seconds(10), "Accept-Encoding: gzip, br\r\n");
    EXPECT_EQ(reply.status(), 200) << target;
    EXPECT_EQ(reply.header("Content-Encoding"), "") << target;
    // Content-Length must match the body as received, which shows the body was not re-encoded.
    EXPECT_EQ(std::to_string(reply.body().size()), reply.header("Content-Length")) << target;
  }
  EXPECT_EQ(RawRequest(server_->maker_port(), "/mirtel/ver.txt", "GET", "", std::chrono::seconds(10),
                       "Accept-Encoding: gzip\r\n")
                .body(),
            "*1100@@*");
}

TEST_F(StandinSites, DelayedPagesStillArrive) {
  ASSERT_EQ(Control("/_control/set?delay_ms=200").status(), 200);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Torrent("/bt/search/numbers-first-asc-1").status(), 200);
  // The delay is applied before the answer, so the request takes at least that long.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST_F(StandinSites, ImportedInfoHashesAgreeWithThePortableSha1) {
  // OpenSSL in the importer, core::Sha1 in the programs' tests: both must name a torrent alike.
  for (const char* file : {"alice.torrent", "bunny.torrent", "folder.torrent"}) {
    const std::string bytes = ReadFile(fs::path(VORLEK_TORRENT_FIXTURES) / file);
    sites::CatalogueEntry entry;
    std::string error;
    ASSERT_TRUE(sites::DescribeTorrent(bytes, entry, error)) << error;
    core::TorrentSummary summary;
    ASSERT_TRUE(core::ReadTorrentSummary(bytes, summary, error));
    // The info hash is the SHA-1 of the info dictionary's raw bytes, located by the summary's
    // begin and end offsets.
    EXPECT_EQ(entry.info_hash,
              core::Sha1Hex(std::string_view(bytes).substr(summary.info_begin, summary.info_end - summary.info_begin)));
  }
}

}  // namespace
