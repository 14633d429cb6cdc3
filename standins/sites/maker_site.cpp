#include "standins/sites/maker_site.h"

#include <memory>
#include <regex>

#include "standins/sites/connection_abort.h"
#include "standins/sites/web_text.h"

namespace sites {

namespace {

// Upper bound of a hold: the request waits this long unless released, then its connection is reset
// instead of answered.
constexpr std::chrono::minutes kLongestHold{10};

void NotFound(httplib::Response& response) {
  response.status = 404;
  response.set_content("<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>\n",
                       "text/html");
}

std::string HtmlPage(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" + title +
         "</title></head>\n<body>\n" + body + "\n</body></html>\n";
}

// Serves a text file of the "/mirtel/" folder in the file's mode (MakerKnobs).
void ServeText(SiteContext& context, const httplib::Request& request, httplib::Response& response,
               const std::string& mode, int slow_ms, const std::string& text) {
  // "missing" answers 404, "reset" resets at once, "hang" holds and then resets, "trickle" sends
  // one byte per second, and "slow" waits slow_ms before answering. Any other mode answers at
  // once.
  if (mode == "missing") return NotFound(response);
  if (mode == "reset") {
    ResetConnection(request);
    return;
  }
  if (mode == "hang") {
    WaitUnlessReleased(context.state, kLongestHold);
    ResetConnection(request);
    return;
  }
  if (mode == "trickle") {
    // Every byte comes within a second of the one before, so no per-read time-out ever fires.
    auto body = std::make_shared<std::string>(text);
    // The shared_ptr keeps the text alive after ServeText returns, because httplib calls the
    // provider later. The context is captured by reference, so it must outlive the response.
    response.set_content_provider(body->size(), "text/plain",
                                  [&context, body](size_t offset, size_t, httplib::DataSink& sink) {
                                    // The first byte goes out at once and each later one after a
                                    // one-second wait. When WaitUnlessReleased returns false the
                                    // provider returns false, which stops the transfer.
                                    if (offset > 0 && !WaitUnlessReleased(context.state, std::chrono::seconds(1)))
                                      return false;
                                    // One byte per call; httplib calls again with the next offset
                                    // until the whole size has been sent.
                                    return sink.write(body->data() + offset, 1);
                                  });
    return;
  }
  if (mode == "slow") WaitUnlessReleased(context.state, std::chrono::milliseconds(slow_ms));
  response.set_content(text, "text/plain");
}

void ServeStatisticsPage(httplib::Response& response, const std::string& name) {
  // Loaded by a hidden browser that never looks at it; a counter page of that kind.
  response.set_content(HtmlPage("统计", "<p>" + name + "</p>"), "text/html; charset=utf-8");
}

const char kHelpBody[] =
    "<h1>Vorlek 使用帮助</h1>\n"
    "<h2>搜索资源</h2>\n"
    "<p>在上方的输入框中输入关键词（电影、剧集、软件的名称等），按回车键或点击“搜索资源”。"
    "搜索到的资源会逐条出现在下方的列表中，窗口底部显示已搜索到的资源个数。"
    "搜索进行时按钮显示为“停止搜索”，点击它可以随时停止。</p>\n"
    "<h2>保存到网盘</h2>\n"
    "<p>使用前请先安装并登录百度云管家。在列表中勾选想要的资源（右键菜单可以全选或反选），"
    "然后点击“保存到网盘”，程序会把每个资源的磁力链接依次添加为百度云管家的离线下载任务。"
    "保存过程中请不要操作百度云管家的窗口。保存进行时点击“停止保存”可以中止。</p>\n"
    "<h2>磁力链接与种子文件</h2>\n"
    "<p>点击列表中的一行，下方会显示它的磁力链接和迅雷链接，右键菜单可以复制。"
    "点击“BT文件”可以把选中资源的磁力链接转换为种子文件保存到电脑上；"
    "也可以把磁力链接粘贴到转换框中，点击“磁力转种子”。</p>\n"
    "<h2>常见问题</h2>\n"
    "<ul><li>搜索不到资源：请换一个更短或更常用的关键词。</li>\n"
    "<li>部分关键词被禁止搜索：这是为了遵守相关法律法规。</li>\n"
    "<li>提示离线任务失败：可能是网盘空间不足、链接已失效或资源已保存过。</li></ul>\n";

void ServeConversion(SiteContext& context, const httplib::Request& request, httplib::Response& response) {
  MakerKnobs knobs;
  {
    std::lock_guard lock(context.state.mutex);
    // The knobs are copied so that no lock is held during the waits below.
    knobs = context.state.maker;
  }
  if (knobs.downclient == "hang") {
    WaitUnlessReleased(context.state, kLongestHold);
    ResetConnection(request);
    return;
  }
  if (knobs.downclient == "slow") WaitUnlessReleased(context.state, std::chrono::milliseconds(knobs.slow_ms));

  // httplib has decoded the parameter's escapes, in whichever case they came.
  static const std::string kPrefix = "magnet:?xt=urn:btih:";
  const std::string link = request.get_param_value("url");
  std::optional<std::string> address;
  // An address is made only when the mode is not "fail", the link is exactly the prefix plus 40
  // characters, its prefix matches in any case, the rest is 40 hex digits and the catalogue holds
  // that torrent. Thus "MAGNET:?XT=URN:BTIH:" with an uppercase hash is accepted and the hash is
  // lowercased.
  if (knobs.downclient != "fail" && link.size() == kPrefix.size() + 40 &&
      AsciiLower(link.substr(0, kPrefix.size())) == kPrefix) {
    const std::string hash = AsciiLower(link.substr(kPrefix.size()));
    if (IsHex40(hash) && TorrentBytes(context.catalogue.get(), hash))
      address = TorrentAddress(context.maker_host, hash);
  }
  // A failure answers with a text of another length than 75, which is all the program looks at.
  const std::string text = address ? *address : "error: no torrent for this link";
  response.set_content("<html><head><title>downclient</title></head><body>" + text + "</body></html>",
                       "text/html; charset=utf-8");
}

void ServeTorrentFile(SiteContext& context, const httplib::Request& request, httplib::Response& response,
                      const std::string& hash) {
  std::string mode;
  {
    std::lock_guard lock(context.state.mutex);
    mode = context.state.maker.torrent_file;
  }
  if (mode == "reset") {
    ResetConnection(request);
    return;
  }
  const std::optional<std::string> bytes = TorrentBytes(context.catalogue.get(), hash);
  // The "404" mode hides even torrents that exist; otherwise only an unknown hash gets 404.
  if (mode == "404" || !bytes) return NotFound(response);
  response.set_content(*bytes, "application/x-bittorrent");
}

}  // namespace

std::optional<std::string> TorrentAddress(const std::string& maker_host, const std::string& info_hash) {
  // For a 14-character host the head is 23 characters and the tail 1 + 40 + 8 = 49, so 3 zeros pad
  // the address to 75.
  const std::string head = "http://" + maker_host + "/t";
  const std::string tail = "/" + AsciiLower(info_hash) + ".torrent";
  if (head.size() + tail.size() > kTorrentAddressLength) return std::nullopt;
  return head + std::string(kTorrentAddressLength - head.size() - tail.size(), '0') + tail;
}

std::string DefaultVersionText() { return "*1100@@*"; }

std::string DefaultBlacklistText() { return "*露点@走光@性爱@法轮@偷拍@成人区@淫乱@颠覆@枪支@假币@性交*"; }

void HandleMakerSite(SiteContext& context, const httplib::Request& request, httplib::Response& response) {
  const std::string& path = request.path;
  MakerKnobs knobs;
  std::optional<std::string> ver_body, black_body;
  {
    std::lock_guard lock(context.state.mutex);
    knobs = context.state.maker;
    ver_body = context.state.ver_body;
    black_body = context.state.black_body;
  }
  // Built-in texts come in the charset of a Chinese Windows server unless told otherwise;
  // texts set by tests are served byte for byte.
  auto builtin = [&](const std::string& text) { return knobs.text_charset == "gbk" ? Utf8ToGbk(text) : text; };

  if (path == "/mirtel/ver.txt")
    return ServeText(context, request, response, knobs.ver_mode, knobs.slow_ms,
                     ver_body ? *ver_body : builtin(DefaultVersionText()));
  if (path == "/mirtel/black.txt")
    return ServeText(context, request, response, knobs.black_mode, knobs.slow_ms,
                     black_body ? *black_body : builtin(DefaultBlacklistText()));
  if (path == "/mirtel/tj.html" || path == "/mirtel/tj2.html" || path == "/mirtel/tj3.html")
    return ServeStatisticsPage(response, path.substr(8));
  if (path == "/mirtel/help.html") {
    response.set_content(HtmlPage("Vorlek 使用帮助", kHelpBody), "text/html; charset=utf-8");
    return;
  }
  if (path == "/downclient.asp") return ServeConversion(context, request, response);
  if (path.rfind("/files/", 0) == 0) {
    std::optional<std::string> bytes;
    {
      std::lock_guard lock(context.state.mutex);
      // substr(7) drops "/files/"; the bytes are copied under the lock and sent after it is
      // released.
      const auto found = context.state.files.find(path.substr(7));
      if (found != context.state.files.end()) bytes = found->second;
    }
    if (!bytes) return NotFound(response);
    response.set_content(*bytes, "application/octet-stream");
    return;
  }
  // Any number of zeros after "/t" is accepted, so addresses padded for any host length match,
  // with hex digits in either case.
  static const std::regex kTorrentPath("/t0*/([0-9a-fA-F]{40})\\.torrent");
  std::smatch match;
  if (std::regex_match(path, match, kTorrentPath)) return ServeTorrentFile(context, request, response, match[1]);
  NotFound(response);
}

}  // namespace sites
