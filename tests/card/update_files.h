// Software update files for the card module's tests, signed with the OpenSSL command line: a
// body, the 512-byte trailer of key=value texts padded with NUL, and `openssl dgst -sha1 -sign`
// of both with a key (the project's test key, or one made for the test).
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "source_path.h"
#include "temp_dir.h"

namespace update_test {

typedef std::vector<unsigned char> Bytes;

inline std::string TestKey() { return source_path::Source("tests/fixtures/update_test_key.pem"); }

inline Bytes ReadFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& b)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

// "model=NAME\0version=V\0" and the like, padded with NUL to 512 bytes.
inline Bytes Trailer(const std::vector<std::string>& texts)
{
  Bytes t;
  for (const std::string& s : texts) t.insert(t.end(), s.begin(), s.end()), t.push_back(0);
  t.resize(512, 0);
  return t;
}

// Body and trailer, signed with the key (a PEM private key file); dir holds the work files.
inline Bytes Signed(const std::string& dir, const Bytes& body, const Bytes& trailer, const std::string& key = TestKey())
{
  Bytes part = body;
  part.insert(part.end(), trailer.begin(), trailer.end());
  WriteFile(dir + "/part", part);
  const std::string cmd = "openssl dgst -sha1 -sign '" + key + "' -out '" + dir + "/sig' '" + dir + "/part'";
  EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
  const Bytes sig = ReadFile(dir + "/sig");
  EXPECT_EQ(sig.size(), 128u);
  part.insert(part.end(), sig.begin(), sig.end());
  return part;
}

// A 1024-bit key of the test's own, made with the command line into dir.
inline std::string OtherKey(const std::string& dir)
{
  const std::string key = dir + "/other.pem";
  const std::string cmd = "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out '" + key + "' 2>/dev/null";
  EXPECT_EQ(system(cmd.c_str()), 0);
  return key;
}

}  // namespace update_test
