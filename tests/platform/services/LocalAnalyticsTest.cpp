/*
 * Checks that analytics events are written to a local file as JSON lines and, when an endpoint is
 * set, also uploaded in batches. Settings are changed before Boot; the file is then read back and
 * the requests are examined on a local HTTP server. Uploads finish outside the test's control, so
 * the tests keep running frames until a counter reports the result. The last test covers the
 * dependency check and the thread it answers on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/LocalHttpServer.h"
#include "support/ServicesFixture.h"

namespace {

using nlohmann::json;

class LocalAnalyticsTest : public ServicesFixture {
protected:
    // Parses the event file line by line. json::parse throws on a broken line, so a damaged file
    // fails the test even where only the count is checked.
    std::vector<json> Events() {
        std::vector<json> out;
        for (auto& l : Lines(OnlineServices::kEventsFile)) out.push_back(json::parse(l));
        return out;
    }
};

TEST_F(LocalAnalyticsTest, EachEventIsOneJsonLineWithNameParametersAndTime) {
    Boot();
    auto& a = services->analytics();
    a.LogEvent("app_open");
    a.LogEvent("level_start", {{"level", 4}});
    a.LogEvent("share", {{"Nativeshare", "Share"}});
    auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "app_open");
    EXPECT_TRUE(events[0]["parameters"].is_object());
    EXPECT_TRUE(events[0]["parameters"].empty());
    EXPECT_EQ(events[1]["name"], "level_start");
    EXPECT_EQ(events[1]["parameters"]["level"], 4);
    // The number must stay an integer; a value written as 4.0 would pass the comparison above but
    // not this.
    EXPECT_TRUE(events[1]["parameters"]["level"].is_number_integer());
    EXPECT_EQ(events[2]["parameters"]["Nativeshare"], "Share");
    for (auto& e : events) {
        ASSERT_TRUE(e["time"].is_string());
        EXPECT_EQ(e["time"].get<std::string>().size(), 24u) << e["time"];  // 2026-12-23T04:55:00.123Z
    }
}

TEST_F(LocalAnalyticsTest, EventsFromManyThreadsStayWholeLines) {
    Boot();
    auto& a = services->analytics();
    std::vector<std::thread> threads;
    // Four threads write 50 events each, 200 in all. The levels do not overlap: thread 0 writes 0
    // to 49, thread 1 writes 100 to 149, and so on.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&a, t] {
            for (int i = 0; i < 50; ++i) a.LogEvent("level_up", {{"level", t * 100 + i}});
        });
    // All writers must be done before the file is read.
    for (auto& th : threads) th.join();
    EXPECT_EQ(Events().size(), 200u);  // every line parses
}

TEST_F(LocalAnalyticsTest, UploadsFullBatchesInOrderToTheEndpoint) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, "{}"};
    });
    settings.analyticsUrl = server.Url("/collect");
    settings.analyticsBatchSize = 3;
    Boot();
    auto& a = services->analytics();
    a.LogEvent("level_start", {{"level", 1}});
    a.LogEvent("level_start", {{"level", 2}});
    Frames(3);
    EXPECT_EQ(server.requestCount(), 0u) << "a partial batch waits";
    a.LogEvent("level_start", {{"level", 3}});
    // The third event fills the batch of 3. Frames are run while waiting, so the upload can
    // progress and its result can be counted.
    ASSERT_TRUE(DriveUntil([&] { Frames(1); }, [&] { return a.uploadsSucceeded() == 1; }));
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].target, "/collect");
    json body = json::parse(reqs[0].body);
    ASSERT_EQ(body["events"].size(), 3u);
    // Levels 1, 2, 3 at indices 0, 1, 2 show that the batch keeps the order of logging.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(body["events"][i]["parameters"]["level"], i + 1);
    EXPECT_EQ(a.pendingUpload(), 0u);
}

TEST_F(LocalAnalyticsTest, APartialBatchGoesAfterTheFlushInterval) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{204, ""};
    });
    settings.analyticsUrl = server.Url("/collect");
    // Larger than the single event logged, so only the interval can trigger the upload.
    settings.analyticsBatchSize = 10;
    settings.analyticsFlushInterval = 2.0f;
    Boot();
    auto& a = services->analytics();
    a.LogEvent("app_open");
    Frames(60);  // 1 s
    // The sum covers both outcomes: no upload may have finished by now, successful or not.
    EXPECT_EQ(a.uploadsSucceeded() + a.uploadsFailed(), 0);
    // At 60 frames per second, 60 + 65 = 125 frames are about 2.08 s, just past the 2 s interval.
    Frames(65);
    ASSERT_TRUE(DriveUntil([&] { Frames(1); }, [&] { return a.uploadsSucceeded() == 1; }));
    EXPECT_EQ(json::parse(server.requests().at(0).body)["events"].size(), 1u);
}

TEST_F(LocalAnalyticsTest, AFailedUploadKeepsItsEventsForTheNextOne) {
    // Read by the server's handler while the test changes it, hence atomic.
    std::atomic<int> status{503};
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{status, ""};
    });
    settings.analyticsUrl = server.Url("/collect");
    settings.analyticsBatchSize = 2;
    Boot();
    auto& a = services->analytics();
    a.LogEvent("level_up", {{"level", 1}});
    a.LogEvent("level_up", {{"level", 2}});
    // Also waits until no upload is running, so that the Flush below starts from a settled queue.
    ASSERT_TRUE(DriveUntil([&] { Frames(1); }, [&] { return a.uploadsFailed() == 1 && !a.uploading(); }));
    EXPECT_EQ(a.pendingUpload(), 2u);
    status = 200;
    a.Flush();
    ASSERT_TRUE(DriveUntil([&] { Frames(1); }, [&] { return a.uploadsSucceeded() == 1; }));
    // The refused request is recorded as well, so the last one is read.
    json body = json::parse(server.requests().back().body);
    ASSERT_EQ(body["events"].size(), 2u);
    // The kept events go out again in their old order.
    EXPECT_EQ(body["events"][0]["parameters"]["level"], 1);
    EXPECT_EQ(Events().size(), 2u) << "the file has each event once, uploaded or not";
}

TEST_F(LocalAnalyticsTest, WithoutAnEndpointNothingIsQueuedForUpload) {
    Boot();
    services->analytics().LogEvent("app_open");
    // With no upload ever due, a queue would only grow; the file still gets the event.
    EXPECT_EQ(services->analytics().pendingUpload(), 0u);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(LocalAnalyticsTest, DependencyCheckAnswersOnTheWorkerThread) {
    Boot();
    auto& a = services->analytics();
    a.dependencyStatus = DependencyStatus::UnavailableMissing;
    // Both values are written on the worker and read here.
    std::atomic<bool> onWorker{false};
    std::atomic<int> got{-1};
    a.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        onWorker = services->worker().OnWorkerThread();
        got = static_cast<int>(s);
    });
    // Waits for the worker's answer; the callback refers to locals, so it must have run before the
    // test ends.
    services->Settle();
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(got, static_cast<int>(DependencyStatus::UnavailableMissing));
    EXPECT_EQ(a.DefaultAppName(), "");
}

}  // namespace
