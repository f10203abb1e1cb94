// URL conversion of the HTML page kit, over uriparser. Only "file" URLs have a local name.
#pragma once

// The local file name of url, resolved against base when url is relative and base is given,
// with "." and ".." segments resolved, the query and fragment dropped and escapes decoded;
// null when it names no local file (another scheme, a relative url without a base, a decoded
// name with a "." or ".." segment or a NUL). The caller frees it with free().
char* HTWWWToLocal(const char* pUrl, const char* pBase);
// "access:" URL of an absolute local name ("file:///mnt/..."); null on failure; free() it.
char* HTLocalToWWW(const char* pLocal, const char* pAccess);
// True when the url names a scheme.
bool HTURL_isAbsolute(const char* pUrl);
