#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/core/Core.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetModule.h"
#include "platform/net/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"

namespace {

class WebRequestTest : public EngineFixture {
protected:
    bool Await(const std::shared_ptr<WebRequest>& r, double seconds = 5.0) {
        return DriveUntil([&] { Frames(1); }, [&] { return r->isDone(); }, seconds);
    }
};

TEST_F(WebRequestTest, GetDeliversTheBodyOnTheMainThreadDuringAFrame) {
    LocalHttpServer server([](const LocalHttpServer::Request& r) {
        return LocalHttpServer::Response{200, "hello " + r.target};
    });
    auto req = WebRequest::Get(server.Url("/doc?x=1"));
    req->Send();
    EXPECT_FALSE(req->isDone()) << "answers only arrive in a frame";
    ASSERT_TRUE(Await(req));
    EXPECT_EQ(req->result(), WebRequest::Result::Success);
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(req->text(), "hello /doc?x=1");
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(WebRequestTest, AnErrorStatusIsAnAnswerNotAConnectionError) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{500, "oops"};
    });
    auto req = WebRequest::Get(server.Url("/"));
    req->Send();
    ASSERT_TRUE(Await(req));
    EXPECT_EQ(req->result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(req->responseCode(), 500);
    EXPECT_EQ(req->text(), "oops");
}

TEST_F(WebRequestTest, ARefusedConnectionIsAConnectionError) {
    int port = 0;
    {
        LocalHttpServer gone([](const LocalHttpServer::Request&) { return LocalHttpServer::Response{}; });
        port = gone.port();
    }
    auto req = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/");
    req->Send();
    ASSERT_TRUE(Await(req));
    EXPECT_EQ(req->result(), WebRequest::Result::ConnectionError);
    EXPECT_FALSE(req->error().empty());
}

TEST_F(WebRequestTest, AServerThatNeverAnswersTimesOut) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        LocalHttpServer::Response r;
        r.hang = true;
        return r;
    });
    auto req = WebRequest::Get(server.Url("/slow"));
    req->timeout = 0.3f;
    req->Send();
    ASSERT_TRUE(Await(req, 5.0));
    EXPECT_EQ(req->result(), WebRequest::Result::ConnectionError);
}

TEST_F(WebRequestTest, PostSendsTheBodyAndContentType) {
    LocalHttpServer server([](const LocalHttpServer::Request& r) {
        return LocalHttpServer::Response{201, r.body};
    });
    auto req = WebRequest::Post(server.Url("/up"), R"({"a":1})", "application/json");
    req->Send();
    ASSERT_TRUE(Await(req));
    EXPECT_EQ(req->result(), WebRequest::Result::Success);
    EXPECT_EQ(req->text(), R"({"a":1})");
    EXPECT_EQ(server.requests().at(0).method, "POST");
}

TEST_F(WebRequestTest, NonWebAddressesNeverReachTheNetwork) {
    for (const char* url : {"file:///etc/passwd", "", "ftp://example.com/x", "http://a b/"}) {
        auto req = WebRequest::Get(url);
        req->Send();
        Frames(2);
        ASSERT_TRUE(req->isDone()) << url;
        EXPECT_EQ(req->result(), WebRequest::Result::ConnectionError) << url;
    }
}

TEST_F(WebRequestTest, ARoutineAwaitsTheAnswer) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, "ok"};
    });
    auto* obj = GameObject::Create("Fetcher");
    auto* probe = obj->AddComponent<ProbeBehaviour>();
    std::string got;
    probe->StartCoroutine([](std::string url, std::string* out) -> Coroutine {
        auto req = WebRequest::Get(url);
        req->Send();
        co_await req->Wait();
        *out = req->text();
    }(server.Url("/"), &got));
    ASSERT_TRUE(DriveUntil([&] { Frames(1); }, [&] { return !got.empty(); }));
    EXPECT_EQ(got, "ok");
}

TEST_F(WebRequestTest, ShuttingDownWithARequestInFlightCancelsIt) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        LocalHttpServer::Response r;
        r.hang = true;
        return r;
    });
    std::atomic<int> outcome{-1};
    {
        HttpClient client;
        HttpRequestSpec spec;
        spec.url = server.Url("/");
        client.Submit(spec, [&](HttpResponse r) { outcome = static_cast<int>(r.outcome); });
        // Wait until the server has the request, so the cancel hits a running transfer.
        ASSERT_TRUE(DriveUntil([] {}, [&] { return server.requestCount() == 1; }));
    }
    EXPECT_EQ(outcome, static_cast<int>(HttpOutcome::Cancelled));
}

struct RedactCase {
    const char* url;
    const char* shown;
};

TEST(RedactUrlTest, KeepsSchemeHostAndPathOnly) {
    // clang-format off
    const RedactCase cases[] = {
        // url                                                                   shown
        {"https://cfg.example.com/macros/exec?user_content_key=SECRET&lib=L",   "https://cfg.example.com/macros/exec?…"},
        {"http://user:pass@host:8080/p",                                         "http://host:8080/p"},
        {"https://host",                                                         "https://host"},
        {"https://host/a#frag",                                                  "https://host/a?…"},
        {"not a url",                                                            "<address>"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(RedactUrl(c.url), c.shown) << c.url;
}

}  // namespace
