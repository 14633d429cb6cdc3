#pragma once
// The main program's direct HTTP access to the maker's web server: short text files, and
// downloads into local files. The window's thread waits for every call, and every call bypasses
// the Internet cache, so it fetches a fresh copy. Texts are UTF-8.
#include <chrono>
#include <string>

// The reply's body as text: bytes that are valid UTF-8 are read as UTF-8, anything else as
// GB18030 (the encoding of a Chinese Windows server's text files, which the maker's files have
// been written in); then shaped by core::ShapeFetchedBody. The empty text on any failure.
// The HTTP status is not looked at: an error page's body is returned like any other.
// The whole fetch (name lookup, connecting, sending, every read) ends within `limit`: a reply not
// complete by then is no answer, however the server behaves (silent, refusing, or trickling a
// byte at a time, which per-operation time-outs alone would never end).
std::string FetchUrlText(const std::string& url, std::chrono::milliseconds limit);

// Saves the address's body into a file, replacing one that exists there. True only when the
// server answered 200 and the whole body arrived; the body is written beside the target first
// and moved over it at the end, so a failed download never leaves a partial file behind.
bool DownloadUrlToFile(const std::string& url, const std::string& path);

// Up to six attempts of DownloadUrlToFile, with a 200 ms pause that keeps the window alive after
// each failed one (the sixth included).
bool DownloadUrlToFileRetry(const std::string& url, const std::string& path);
