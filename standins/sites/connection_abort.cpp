#include "standins/sites/connection_abort.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace sites {

namespace {

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

int FindConnectionSocket(int local_port, int remote_port) {
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return -1;
  int found = -1;
  while (dirent* entry = readdir(folder)) {
    const int fd = std::atoi(entry->d_name);
    if (fd <= 2 || fd == dirfd(folder)) continue;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    sockaddr_storage local{}, peer{};
    socklen_t local_size = sizeof local, peer_size = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0) continue;
    if (PortOf(local) == local_port && PortOf(peer) == remote_port) {
      found = fd;
      break;
    }
  }
  closedir(folder);
  return found;
}

}  // namespace

bool ResetConnection(const httplib::Request& request) {
  const int fd = FindConnectionSocket(request.local_port, request.remote_port);
  if (fd < 0) return false;
  // Lingering zero seconds turns the close into a reset.
  linger immediate{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &immediate, sizeof immediate);
  const int placeholder = socket(AF_INET, SOCK_STREAM, 0);
  if (placeholder < 0) {
    shutdown(fd, SHUT_RDWR);
    return false;
  }
  // dup2 closes the connection's last descriptor (sending the reset) and leaves a fresh socket
  // under the same number, which the library closes in its own time.
  dup2(placeholder, fd);
  close(placeholder);
  return true;
}

}  // namespace sites
