// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/accounts.h"

#include <sodium.h>

#include <charconv>
#include <fstream>

namespace xyx::service {

namespace {

constexpr std::size_t kMaxName = 256;
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
// Every Argon2id string begins with this prefix; HashProblem compares the start of each hash with
// it.
constexpr std::string_view kPrefix = crypto_pwhash_argon2id_STRPREFIX;
// A hash whose cost is beyond these would make each check take seconds or gigabytes.
constexpr unsigned long long kMaxMemoryKiB = 1024 * 1024;
constexpr unsigned long long kMaxPasses = 32;

// The memory cost in KiB and the number of passes, read from a hash string; both stay zero until
// CostOf fills them.
struct Cost {
  unsigned long long memoryKiB = 0;
  unsigned long long passes = 0;
};

// The m= and t= of "$argon2id$v=19$m=65536,t=2,p=1$salt$hash".
std::optional<Cost> CostOf(std::string_view hash) {
  // The first "$m=" in the string is taken. The number after it must be followed by ",t=", and the
  // passes by ",". For the example above this gives memoryKiB 65536 and passes 2. A number too
  // large for unsigned long long makes from_chars fail, and then CostOf fails too.
  const std::size_t m = hash.find("$m=");
  if (m == std::string_view::npos) return std::nullopt;
  Cost cost;
  const char* end = hash.data() + hash.size();
  auto [afterM, ecM] = std::from_chars(hash.data() + m + 3, end, cost.memoryKiB);
  if (ecM != std::errc() ||
      std::string_view(afterM, static_cast<std::size_t>(end - afterM)).substr(0, 3) != ",t=") {
    return std::nullopt;
  }
  auto [afterT, ecT] = std::from_chars(afterM + 3, end, cost.passes);
  // afterT is compared with end before it is read, so a string that stops right after the passes
  // fails without reading past its end.
  if (ecT != std::errc() || afterT == end || *afterT != ',') return std::nullopt;
  return cost;
}

// Bytes 0x00 to 0x1F and 0x7F are refused, while bytes of 0x80 and above pass, so UTF-8 names are
// accepted. A ":" cannot reach here, because ParseUsers splits at the first one.
bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// Why `hash` is no usable Argon2id string, or empty.
std::string HashProblem(std::string_view hash) {
  // crypto_pwhash_STRBYTES counts the terminating NUL, so a string that long or longer cannot be a
  // hash libsodium made.
  if (hash.substr(0, kPrefix.size()) != kPrefix || hash.size() >= crypto_pwhash_STRBYTES) {
    return "the hash is not an Argon2id string from --hash-password";
  }
  const auto cost = CostOf(hash);
  if (!cost) return "the hash is not an Argon2id string from --hash-password";
  // kMaxMemoryKiB is 1024 * 1024 KiB, the 1 GiB the message names.
  if (cost->memoryKiB > kMaxMemoryKiB || cost->passes > kMaxPasses) {
    return "the hash's cost is too high (at most 1 GiB and 32 passes)";
  }
  // libsodium takes a NUL-terminated string, and a view into the file text has no NUL.
  const std::string terminated(hash);
  // This call serves only as a parse check: it returns -1 for a string libsodium cannot read as a
  // hash of its algorithm. Whether a rehash would be wanted under the interactive limits is
  // ignored.
  if (crypto_pwhash_str_needs_rehash(terminated.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0) {
    return "the hash is not an Argon2id string from --hash-password";
  }
  return {};
}

}  // namespace

Outcome<std::vector<UserLine>> ParseUsers(std::string_view text) {
  std::vector<UserLine> users;
  // These are views into `text`, which outlives the loop. Each one maps a name to the line it was
  // first on.
  std::unordered_map<std::string_view, std::size_t> seen;
  // Every line is counted, skipped ones too, so the number in a reason is the line as the file
  // shows it.
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a line feed; then the whole rest is taken and text becomes empty. A
    // file that ends in a line feed adds no empty last line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto fail = [&](std::string_view why) {
      return Fail("line " + std::to_string(number) + ": " + std::string(why));
    };
    // The line is split at the first colon, so a name can hold no colon while the hash may.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return fail("not name:hash");
    const std::string_view name = line.substr(0, colon);
    const std::string_view hash = line.substr(colon + 1);
    if (!ValidName(name)) {
      return fail("a name is 1 to 256 bytes without control characters or \":\"");
    }
    if (const std::string problem = HashProblem(hash); !problem.empty()) return fail(problem);
    if (const auto earlier = seen.find(name); earlier != seen.end()) {
      return fail("the name is already on line " + std::to_string(earlier->second));
    }
    seen.emplace(name, number);
    users.push_back({std::string(name), std::string(hash)});
  }
  // This is also reached when every line is blank or a comment.
  if (users.empty()) return Fail("no accounts in it");
  return users;
}

Outcome<std::string> HashPassword(std::string_view password) {
  // sodium_init returns 1 when libsodium has already been started, so only a negative value is a
  // failure.
  if (sodium_init() < 0) return Fail("libsodium cannot start");
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(
          out, password.data(), password.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
          crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return Fail("out of memory while hashing the password");
  }
  return std::string(out);
}

Outcome<std::unique_ptr<Accounts>> Accounts::Load(const std::string& path) {
  const auto fail = [&](const std::string& why) { return Fail("users file " + path + ": " + why); };
  if (sodium_init() < 0) return fail("libsodium cannot start");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::string text;
  char buffer[64 * 1024];
  // The read of the last, partial chunk fails but still sets gcount, so the loop keeps that chunk.
  // It ends on the next call, which reads nothing.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // The size is checked after each append, so at most one 64 KiB chunk past the limit is held
    // before the load fails.
    if (text.size() > kMaxFileBytes) return fail("larger than 16 MiB");
  }
  // bad() tells a read error apart from the end of the file, which also ends the loop.
  if (in.bad()) return fail("cannot be read");
  auto users = ParseUsers(text);
  // The file text is wiped once it is parsed; the accounts hold their own copies of the hashes.
  sodium_memzero(text.data(), text.size());
  if (!users) return fail(users.reason());

  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<Accounts> accounts(new Accounts());
  for (auto& user : *users) accounts->accounts_[user.name] = Account{std::move(user.hash), {}};
  // The key is random for each load, so the digests kept in `verified` mean something only to this
  // instance.
  randombytes_buf(accounts->key_.data(), accounts->key_.size());
  // The hash for unknown names costs what the first account's does.
  const auto cost = CostOf(accounts->accounts_.at(users->front().name).hash);
  // The dummy hash is made from a random password no one knows, so no login can match it. Verify
  // also requires a known name.
  unsigned char secret[32];
  randombytes_buf(secret, sizeof secret);
  char dummy[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(dummy, reinterpret_cast<const char*>(secret), sizeof secret,
                            cost->passes, static_cast<std::size_t>(cost->memoryKiB * 1024),
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return fail("out of memory while preparing the checks");
  }
  accounts->dummyHash_ = dummy;
  return accounts;
}

Accounts::Digest Accounts::DigestOf(std::string_view name, std::string_view password) const {
  // The name's length first, so that no other split of the same bytes gives the same digest.
  crypto_generichash_state state;
  crypto_generichash_init(&state, key_.data(), key_.size(), sizeof(Digest));
  // The length goes in as 8 bytes in the host's byte order. ("ab", "c") hashes 2, "ab", "c" and
  // ("a", "bc") hashes 1, "a", "bc", so their digests differ.
  const auto length = static_cast<std::uint64_t>(name.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&length), sizeof length);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(name.data()),
                            name.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                            password.size());
  Digest digest;
  crypto_generichash_final(&state, digest.data(), digest.size());
  return digest;
}

bool Accounts::Remembered(std::string_view name, std::string_view password) const {
  // accounts_ is not changed after Load, so it is searched without the lock. Only `verified` needs
  // the lock.
  const auto it = accounts_.find(std::string(name));
  if (it == accounts_.end()) return false;
  // The digest is made before the lock is taken, which keeps the lock short.
  const Digest digest = DigestOf(name, password);
  std::lock_guard lock(mutex_);
  // sodium_memcmp takes time that does not depend on where the bytes differ. No earlier success,
  // or a different password, gives false.
  return it->second.verified &&
         sodium_memcmp(it->second.verified->data(), digest.data(), digest.size()) == 0;
}

bool Accounts::Verify(std::string_view name, std::string_view password) {
  const auto it = accounts_.find(std::string(name));
  // Each call runs exactly one Argon2id verification, against dummyHash_ for an unknown name, so
  // the time taken does not tell whether a name exists.
  const std::string& hash = it == accounts_.end() ? dummyHash_ : it->second.hash;
  const bool match =
      crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0 &&
      it != accounts_.end();
  if (match) {
    const Digest digest = DigestOf(name, password);
    std::lock_guard lock(mutex_);
    // This replaces any earlier digest, so only the last verified password for a name is
    // remembered. A failed Verify leaves the stored digest as it was.
    it->second.verified = digest;
  }
  return match;
}

}  // namespace xyx::service
