#include <QCoroFuture>
#include <QDesktopServices>
#include <QPromise>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "Velmora/Online/Account/ServiceAddress.h"
#include "Velmora/Online/Account/Telemetry.h"
#include "tests/Velmora/Online/Account/OnlineTest.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using platform::resultOf;

/// A reporter by hand: the clock, the timer and the service's answers are the test's.
class TelemetryTest : public testing::OnlineTest {
 protected:
  struct Delivery {
    nlohmann::json batch;
    std::string token;
    QPromise<bool> answer;
  };

  TelemetryTest() { signIn(ann_); }
  /// What is on its way still comes to an end.
  ~TelemetryTest() override {
    telemetry_.reset();
    for (Delivery& delivery : deliveries_)
      if (!delivery.answer.future().isFinished()) answer(delivery, true);
  }

  static QCoro::Task<> deliver(QFuture<bool> answer) {
    const bool isTaken = co_await answer;
    if (!isTaken) throw std::runtime_error("no");
  }
  void signIn(const UUID& customer, bool isGiven = true) {
    telemetry_->setAccount(customer, "token");
    telemetry_->setConsent(isGiven);
  }
  /// Every kind of event within one minute; more of them by the minutes.
  void recordMinutes(int minutes) {
    for (int minute = 0; minute < minutes; ++minute, now_ += 60s)
      for (int kind = 0; kind < 19; ++kind) telemetry_->record(static_cast<TelemetryEvent>(kind), now_);
  }
  /// What is scheduled comes to pass.
  bool fire(std::chrono::seconds expected) {
    const auto waiting = handle_.lock();
    if (!waiting) return false;
    EXPECT_EQ(delay_, expected);
    work_();
    return true;
  }
  void answer(bool isTaken) { answer(deliveries_.back(), isTaken); }
  static void answer(Delivery& delivery, bool isTaken) {
    delivery.answer.addResult(isTaken);
    delivery.answer.finish();
    QCoreApplication::processEvents();
  }
  std::vector<std::string> names() {
    std::vector<std::string> found;
    for (const auto& event : deliveries_.back().batch["events"]) found.push_back(event["name"]);
    return found;
  }

  const UUID ann_ = *UUID::parse(testing::customerID), bob_ = UUID::random();
  Telemetry::Time now_ = std::chrono::steady_clock::now() + 1h;
  std::list<Delivery> deliveries_;
  std::chrono::seconds delay_{};
  std::function<void()> work_;
  std::weak_ptr<void> handle_;
  const Telemetry::Sender sender_ = [this](const QByteArray& body, const std::string& token) {
    auto& delivery = deliveries_.emplace_back(nlohmann::json::parse(body.toStdString()), token);
    delivery.answer.start();
    return deliver(delivery.answer.future());
  };
  const Telemetry::Timer timer_ = [this](std::chrono::seconds delay, std::function<void()> work) {
    delay_ = delay;
    work_ = std::move(work);
    std::shared_ptr<void> handle = std::make_shared<int>();
    handle_ = handle;
    return handle;
  };
  std::optional<Telemetry> telemetry_{std::in_place, preferences_, sender_,
                                      Telemetry::Options{.buildNumber = "+7", .timer = timer_}};
};

TEST_F(TelemetryTest, SendsWhatItTellsTheUserItSends) {
  QCoreApplication::setApplicationVersion("2.5");
  telemetry_->record(TelemetryEvent::playbackStarted, now_);
  ASSERT_TRUE(fire(10s));
  auto batch = deliveries_.back().batch;
  EXPECT_EQ(names(), (std::vector<std::string>{"app_active", "playback_started"}));
  EXPECT_EQ(deliveries_.back().token, "token");
  for (auto& event : batch["events"]) EXPECT_TRUE(event.size() == 2 && UUID::parse(std::string(event["id"])));
  EXPECT_TRUE(UUID::parse(std::string(batch["sessionId"])));
  EXPECT_GT(batch["osMajor"], 0);
  for (const char* known : {"events", "sessionId", "osMajor"}) batch.erase(known);
  EXPECT_EQ(batch, nlohmann::json::parse(R"({"consent": true, "platform": "linux", "distribution": "direct",
                                             "version": "2.5", "build": 7})"));
  QCoreApplication::setApplicationVersion("");
  const std::pair<const char*, std::int64_t> builds[] = {
      {"12a", 1}, {"", 1},    {"+", 1},    {"+-7", 1},
      {" 7", 1},  {"-3", -3}, {"012", 12}, {"9223372036854775808", 1}};
  for (const auto& [text, number] : builds) {
    telemetry_.emplace(preferences_, sender_,
                       Telemetry::Options{.automaticDelivery = false, .buildNumber = text});
    signIn(ann_);
    auto delivering = telemetry_->deliver();
    EXPECT_EQ(deliveries_.back().batch["build"], number) << text;
    EXPECT_EQ(deliveries_.back().batch["version"], "1.0.0");
    answer(true);
  }
}

TEST_F(TelemetryTest, TakesOneOfAKindEachMinuteAndNoMoreThanSixty) {
  const struct {
    TelemetryEvent event;
    std::chrono::milliseconds after;
  } offers[] = {{TelemetryEvent::studioOpened, 0ms},
                {TelemetryEvent::studioOpened, 59900ms},
                {TelemetryEvent::mixerOpened, 59900ms},
                {TelemetryEvent::studioOpened, 60000ms}};
  for (const auto& offer : offers) telemetry_->record(offer.event, now_ + offer.after);
  ASSERT_TRUE(fire(10s));
  EXPECT_EQ(names(),
            (std::vector<std::string>{"app_active", "studio_opened", "mixer_opened", "studio_opened"}));
  answer(true);

  signIn(ann_);
  now_ += 1h;
  recordMinutes(4);  // 77 with the first one
  const std::size_t sizes[] = {20, 20, 20};
  bool isFirst = true;
  for (const std::size_t size : sizes) {
    ASSERT_TRUE(fire(std::exchange(isFirst, false) ? 10s : 60s));
    EXPECT_EQ(deliveries_.back().batch["events"].size(), size);
    answer(true);
  }
  EXPECT_FALSE(fire(0s));
  telemetry_->record(TelemetryEvent::wavExportFailed, now_ - 1s);  // was lost, and its minute isn't over
  EXPECT_FALSE(fire(0s));
  telemetry_->record(TelemetryEvent::wavExportFailed, now_);
  EXPECT_TRUE(fire(10s));
}

TEST_F(TelemetryTest, TriesABatchThreeTimes) {
  recordMinutes(2);  // 39 with the first one
  nlohmann::json former;
  for (const std::size_t size : {20, 20}) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      ASSERT_TRUE(fire(deliveries_.empty() ? 10s : 60s));
      const auto events = deliveries_.back().batch["events"];
      EXPECT_EQ(events.size(), size);
      EXPECT_EQ(events == former, attempt > 0);
      former = events;
      telemetry_->record(TelemetryEvent::appActive, now_ += 60s);
      EXPECT_FALSE(fire(0s));  // not while one is on its way
      answer(false);
    }
  }
  ASSERT_TRUE(fire(60s));
  EXPECT_EQ(deliveries_.back().batch["events"].size(), 5);
  answer(true);
  EXPECT_FALSE(fire(0s));
}

TEST_F(TelemetryTest, LeavesTheNextAccountAlone) {
  for (const bool isTaken : {true, false}) {
    signIn(ann_);
    ASSERT_TRUE(fire(10s));
    const std::string sessionID = deliveries_.back().batch["sessionId"];
    telemetry_->setAccount({}, {});
    EXPECT_FALSE(telemetry_->isEnabled());
    signIn(bob_);
    EXPECT_FALSE(fire(0s));
    answer(isTaken);
    ASSERT_TRUE(fire(60s));
    EXPECT_EQ(names(), std::vector<std::string>{"app_active"});
    EXPECT_NE(deliveries_.back().batch["sessionId"], sessionID);
    telemetry_->setConsent(false);
    answer(isTaken);
    EXPECT_FALSE(fire(0s));
  }
  signIn(ann_);
  ASSERT_TRUE(fire(10s));
  telemetry_.reset();
  answer(true);  // to nobody
}

TEST_F(TelemetryTest, AsksEachAccountForItself) {
  int changes = 0;
  const auto notifier = telemetry_->isEnabled.addNotifier([&] { ++changes; });
  telemetry_->setAccount(bob_, "token");
  EXPECT_FALSE(telemetry_->isEnabled());
  recordMinutes(1);
  EXPECT_FALSE(fire(0s));
  telemetry_->setAccount(ann_, "another");
  EXPECT_TRUE(telemetry_->isEnabled() &&
              preferences_.boolean("telemetryConsent.11111111-2222-3333-4444-5555ABCDEF00"));
  EXPECT_EQ(changes, 2);
  const auto before = handle_.lock();
  telemetry_->setAccount(ann_, "another");  // no news
  EXPECT_EQ(handle_.lock(), before);
  telemetry_->setConsent(false);
  telemetry_->setAccount({}, {});
  telemetry_->setConsent(true);
  telemetry_->setAccount(ann_, "token");
  EXPECT_FALSE(telemetry_->isEnabled());
  EXPECT_TRUE(deliveries_.empty());
}

TEST_F(TelemetryTest, PostsToTheService) {
  const auto send = telemetrySender(client_, service_.address());
  for (const int status : {200, 201, 204, 302, 401, 500}) {
    service_.answer("", status, "any");
    bool isTaken = true;
    try {
      resultOf(send(R"({"a":1})", "token"));
    } catch (const platform::HTTPError&) {
      isTaken = false;
    }
    EXPECT_EQ(isTaken, status == 200) << status;
  }
  const auto request = service_.requests("^POST /api/v1/telemetry$").at(5);
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.header("Authorization"), "Bearer token");
  EXPECT_FALSE(request.header("Accept"));
  EXPECT_EQ(request.body, R"({"a":1})");
}

struct Browser : QObject {
  Q_OBJECT

 public:
  Browser() {
    QDesktopServices::setUrlHandler("https", this, "open"),
        QDesktopServices::setUrlHandler("http", this, "open");
  }
  ~Browser() override {
    QDesktopServices::unsetUrlHandler("https"), QDesktopServices::unsetUrlHandler("http");
  }
  QStringList opened;

 public Q_SLOTS:
  void open(const QUrl& url) { opened << url.toString(); }
};

class ServiceAddressTest : public testing::OnlineTest {};

TEST_F(ServiceAddressTest, OpensOnlySecurePages) {
  EXPECT_EQ(serviceEndpoint(preferences_), QUrl("https://velmora.halvenor.example"));
  preferences_.set("serviceEndpoint", QString("https://user:word@own.test:8443/path?query#part"));
  EXPECT_EQ(serviceEndpoint(preferences_), QUrl("https://own.test:8443"));

  Browser browser;
  for (const ServicePage page : {ServicePage::privacy, ServicePage::terms, ServicePage::support,
                                 ServicePage::communityRules, ServicePage::communityReport})
    EXPECT_TRUE(openServicePage(QUrl("https://own.test"), page));
  EXPECT_EQ(browser.opened.join(' '),
            "https://own.test/privacy https://own.test/terms https://own.test/support "
            "https://own.test/community/rules https://own.test/community/report");
  EXPECT_TRUE(openServicePage(QUrl("http://127.0.0.1:80"), ServicePage::terms));
  for (const char* unsafe :
       {"http://own.test", "file://own.test", "https://", "own.test", "javascript:x", ""})
    EXPECT_FALSE(openServicePage(QUrl(unsafe), ServicePage::terms)) << unsafe;
  EXPECT_EQ(browser.opened.size(), 6);
}

}  // namespace
}  // namespace velmora

#include "TelemetryTest.moc"
