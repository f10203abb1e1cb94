// URL conversion over uriparser (see the header).
#include "htk_url.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <uriparser/Uri.h>

#include <string>

namespace {

struct Uri {
  UriUriA u{};
  bool ok = false;
  explicit Uri(const char* p)
  {
    const char* err = nullptr;
    ok = p && uriParseSingleUriA(&u, p, &err) == URI_SUCCESS;
  }
  Uri() = default;
  Uri(const Uri&) = delete;
  Uri& operator=(const Uri&) = delete;
  ~Uri()
  {
    if (ok) uriFreeUriMembersA(&u);
  }
  bool hasScheme() const { return ok && u.scheme.first != nullptr; }
  std::string scheme() const { return hasScheme() ? std::string(u.scheme.first, u.scheme.afterLast) : ""; }
};

std::string s_toString(const UriUriA* u)
{
  int chars = 0;
  if (uriToStringCharsRequiredA(u, &chars) != URI_SUCCESS) return "";
  std::string s((size_t)chars + 1, '\0');
  if (uriToStringA(s.data(), u, chars + 1, nullptr) != URI_SUCCESS) return "";
  s.resize(strlen(s.c_str()));
  return s;
}

// A decoded name must not climb again through an escaped "/../".
bool s_cleanPath(const std::string& p)
{
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    const std::string seg = p.substr(i, j - i);
    if (seg == "." || seg == "..") return false;
    i = j + 1;
  }
  return true;
}

}  // namespace

char* HTWWWToLocal(const char* pUrl, const char* pBase)
{
  Uri url(pUrl);
  if (!url.ok) return nullptr;
  UriUriA resolved{};
  bool bResolved = false;
  const UriUriA* abs = &url.u;
  Uri base;
  if (!url.hasScheme()) {
    Uri b(pBase);
    if (!b.hasScheme()) return nullptr;
    if (uriAddBaseUriA(&resolved, &url.u, &b.u) != URI_SUCCESS) return nullptr;
    bResolved = true;
    abs = &resolved;
  }
  std::string scheme(abs->scheme.first, abs->scheme.afterLast);
  std::string text;
  if (strcasecmp(scheme.c_str(), "file") == 0) {
    UriUriA copy = *abs;
    copy.query.first = copy.query.afterLast = nullptr;
    copy.fragment.first = copy.fragment.afterLast = nullptr;
    text = s_toString(&copy);
  }
  if (bResolved) uriFreeUriMembersA(&resolved);
  if (text.empty()) return nullptr;
  Uri clean(text.c_str());
  if (!clean.ok || uriNormalizeSyntaxA(&clean.u) != URI_SUCCESS) return nullptr;
  const std::string norm = s_toString(&clean.u);
  std::string name(norm.size() + 1, '\0');
  if (uriUriStringToUnixFilenameA(norm.c_str(), name.data()) != URI_SUCCESS) return nullptr;
  name.resize(strlen(name.c_str()));
  // A decoded NUL ends the name early: the name must be all the path held.
  if (name.empty() || name[0] != '/' || !s_cleanPath(name) || name.find("%00") != std::string::npos) return nullptr;
  if (norm.find("%00") != std::string::npos) return nullptr;
  return strdup(name.c_str());
}

char* HTLocalToWWW(const char* pLocal, const char* pAccess)
{
  if (!pLocal || pLocal[0] != '/' || !pAccess) return nullptr;
  std::string uri(strlen(pLocal) * 3 + 8, '\0');
  if (uriUnixFilenameToUriStringA(pLocal, uri.data()) != URI_SUCCESS) return nullptr;
  uri.resize(strlen(uri.c_str()));
  if (uri.rfind("file:", 0) != 0) return nullptr;
  return strdup((std::string(pAccess) + uri.substr(4)).c_str());
}

bool HTURL_isAbsolute(const char* pUrl)
{
  Uri u(pUrl);
  return u.hasScheme();
}
