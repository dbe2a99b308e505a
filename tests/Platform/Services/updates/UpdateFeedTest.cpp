#include <gtest/gtest.h>
#include <sodium.h>

#include "Platform/Services/UpdateFeed.h"
#include "tests/Platform/Services/updates/SampleOffer.h"

namespace platform {
namespace {

using velmora::testing::sampleOffer;
using velmora::testing::sampleSeed;

const UpdateKey key = publicKey(sampleSeed);

std::string lineOf(const std::function<void()>& action) {
  try {
    action();
    return "";
  } catch (const UpdateFeedError& error) {
    return error.what();
  }
}

bool isRead(const QByteArray& feed) {
  return lineOf([&] { UpdateFeed::read(feed, key); }).empty();
}

/// Any text, truly signed.
QByteArray withSignature(const QByteArray& text) {
  std::array<unsigned char, 64> secret;
  std::array<unsigned char, 64> signature;
  UpdateKey open;
  crypto_sign_seed_keypair(open.data(), secret.data(), sampleSeed.data());
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<unsigned long long>(text.size()), secret.data());
  return QByteArray(reinterpret_cast<const char*>(signature.data()), 64).toBase64() + '\n' + text;
}

TEST(UpdateFeedTest, WhatIsWrittenIsRead) {
  const QByteArray feed = UpdateFeed::write(sampleOffer(), sampleSeed);
  EXPECT_EQ(UpdateFeed::read(feed, key), sampleOffer());
  EXPECT_EQ(readKeyText(keyText(key) + '\n'), key);
  EXPECT_EQ(lineOf([] { readKeyText("AAAA"); }), "Not a key.");
  UpdateOffer unreadable = sampleOffer();
  unreadable.page = QUrl("http://velmora.example/");
  EXPECT_EQ(lineOf([&] { UpdateFeed::write(unreadable, sampleSeed); }),
            "The update information has no usable \"page\".");
}

TEST(UpdateFeedTest, NoBitMayDiffer) {
  const QByteArray feed = UpdateFeed::write(sampleOffer(), sampleSeed);
  for (qsizetype bit = 0; bit < 8 * feed.size(); ++bit) {
    QByteArray flipped = feed;
    flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    ASSERT_FALSE(isRead(flipped)) << "bit " << bit;
  }
  for (qsizetype length = 0; length < feed.size(); ++length)
    ASSERT_FALSE(isRead(feed.first(length))) << length;
  EXPECT_FALSE(isRead(feed + '\n'));
  EXPECT_FALSE(isRead(' ' + feed));
  const UpdateKey other = publicKey(makeUpdateSeed());
  EXPECT_EQ(lineOf([&] { UpdateFeed::read(feed, other); }),
            "The update information isn't signed as it should be.");
  EXPECT_TRUE(isRead(feed));
}

TEST(UpdateFeedTest, EveryFieldHasItsForm) {
  const QByteArray text = UpdateFeed::write(sampleOffer(), sampleSeed).mid(89);
  ASSERT_TRUE(isRead(withSignature(text)));
  const std::pair<const char*, const char*> changes[] = {
      {"\"application\": \"com", "\"application\": 7, \"x\": \"com"},
      {"\"channel\"", "\"Channel\""},
      {"\"sequence\": 7", "\"sequence\": 0"},
      {"\"sequence\": 7", "\"sequence\": 7.5"},
      {"\"sequence\": 7", "\"sequence\": \"7\""},
      {"\"sequence\": 7", "\"sequence\": 9007199254740993"},
      {"\"0.2.0\"", "\"0.2.<b>0</b>\""},
      {"\"0.2.0\"", "\"0.2.0\\n\""},
      {"\"0.2.0\"", "\"1.2.3.4.5\""},
      {"00Z\"", "00\""},
      {"2030-01", "2030-13"},
      {"\"size\": 5", "\"size\": -5"},
      {"\"size\": 5", "\"size\": 4294967297"},
      {"\"sha256\": \"", "\"sha256\": \"0"},
      {"https://velmora.example/program", "file:///program"},
      {"https://velmora.example/program", "https://me:secret@velmora.example/program"},
      {"https://velmora.example/page", "http://velmora.example/page"},
      {"https://velmora.example/page", "https:///page"},
      {"}", ""},
      {"{", "["}};
  for (const auto& [from, to] : changes) {
    ASSERT_TRUE(text.contains(from)) << from;
    EXPECT_FALSE(isRead(withSignature(QByteArray(text).replace(from, to)))) << to;
  }
  const QByteArray filled = text + QByteArray(UpdateFeed::limit - 89 - text.size(), ' ');
  EXPECT_TRUE(isRead(withSignature(filled)));
  EXPECT_EQ(lineOf([&] { UpdateFeed::read(withSignature(filled + ' '), key); }),
            "The update information is too long.");
}

TEST(UpdateFeedTest, OnlyANewerVersionOfTheSameProgramCounts) {
  const UpdateOffer offer = sampleOffer();
  const QDateTime now = offer.expiry.addSecs(-1);
  const UpdateRecipient fit{offer.application, offer.channel, "0.1.9", 7, now};
  struct Row {
    UpdateRecipient recipient;
    const char* outcome;
  };
  const auto changed = [&](auto field, auto value) {
    UpdateRecipient recipient = fit;
    recipient.*field = value;
    return recipient;
  };
  using R = UpdateRecipient;
  const Row rows[] = {
      {fit, "newer"},
      {changed(&R::version, "0.1.10"), "newer"},
      {changed(&R::version, "0.2"), "not newer"},
      {changed(&R::version, "0.2.0"), "not newer"},
      {changed(&R::version, "0.10.0"), "not newer"},
      {changed(&R::application, "com.example.Other"), "The update information is for another program."},
      {changed(&R::channel, "stable-other"), "The update information is for another program."},
      {changed(&R::lastSequence, 8), "The update information is older than what was known before."},
      {changed(&R::now, offer.expiry), "The update information is out of date."}};
  for (const auto& [recipient, outcome] : rows) {
    bool isNewer = false;
    const std::string line = lineOf([&] { isNewer = UpdateFeed::isNewer(offer, recipient); });
    EXPECT_EQ(!line.empty() ? line : isNewer ? "newer" : "not newer", outcome);
  }
}

}  // namespace
}  // namespace platform
