// The account dialog's request over a real HTTPS connection: a server of the test's own on the
// loopback address (Python's ssl module), with a certificate made for it at the start of the test.
#include "AppDialogTestSupport.h"
#include "dialogs/HttpsTransport.h"
#include "dialogs/OrvoChangeDialog.h"
#include "tools/GUILogger.h"
#include "support/TempFolder.h"

namespace
{
    // Serves `count` requests (or gives up after 60 s without one), then ends. Each request's
    // path goes to a line of the log; the answer is the answer file's text, or a redirect to the
    // plain-HTTP address it names after "redirect:".
    const char* serverScript = R"PY(
import http.server, ssl, sys
cert, key, answer_file, log_file, count = sys.argv[1:6]
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(log_file, 'a') as f:
            f.write(self.path + '\n')
        body = open(answer_file, 'rb').read()
        if body.startswith(b'redirect:'):
            self.send_response(302)
            self.send_header('Location', body[9:].decode().strip())
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        self.send_response(200)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
server.timeout = 60
print(server.server_address[1], flush=True)
for _ in range(int(count)):
    server.handle_request()
)PY";

    struct LoopbackHttpsServer
    {
        TempFolder folder;
        juce::ChildProcess process;
        int port = 0;
        juce::String whyNot;

        juce::File certificate() const   { return folder.child ("cert.pem"); }
        juce::File answerFile() const    { return folder.child ("answer.txt"); }
        juce::StringArray requests() const
        {
            juce::StringArray lines;
            lines.addLines (folder.child ("requests.log").loadFileAsString());
            lines.removeEmptyStrings();
            return lines;
        }

        explicit LoopbackHttpsServer (int requestCount)
        {
            juce::ChildProcess make;
            const juce::StringArray req { "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                          "-keyout", folder.child ("key.pem").getFullPathName(),
                                          "-out", certificate().getFullPathName(), "-days", "1",
                                          "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1" };
            if (! make.start (req) || ! make.waitForProcessToFinish (60000) || make.getExitCode() != 0)
            {
                whyNot = "openssl could not make a certificate";
                return;
            }
            folder.child ("server.py").replaceWithText (serverScript);
            answerFile().replaceWithText ("");
            const juce::StringArray run { "python3", folder.child ("server.py").getFullPathName(),
                                          certificate().getFullPathName(), folder.child ("key.pem").getFullPathName(),
                                          answerFile().getFullPathName(), folder.child ("requests.log").getFullPathName(),
                                          juce::String (requestCount) };
            if (! process.start (run, juce::ChildProcess::wantStdOut))
            {
                whyNot = "python3 could not be started";
                return;
            }
            // The first line is the port; one byte at a time, as a read waits for all it asks for.
            juce::String line;
            char c = 0;
            while (line.length() < 8 && process.readProcessOutput (&c, 1) == 1 && c != '\n')
                line += c;
            port = line.getIntValue();
            if (port <= 0)
                whyNot = "the server did not start: " + line;
        }

        ~LoopbackHttpsServer()
        {
            if (process.isRunning())
                process.kill();
        }

        juce::String base() const   { return "https://127.0.0.1:" + juce::String (port) + "/api/"; }
    };

    struct GuiLogCapture
    {
        GuiLogCapture()   { GUILogger::getInstance()->setDisabled (false); GUILogger::getInstance()->takePendingText(); }
        ~GuiLogCapture()  { GUILogger::getInstance()->setDisabled (true); }
        juce::String take()   { return GUILogger::getInstance()->takePendingText(); }
    };

    // A dialog's content inside a modal window of its own, so its closing routine has one to end.
    struct DialogHost
    {
        juce::DialogWindow window { "Dialog", juce::Colours::lightgrey, true, false };
        std::shared_ptr<int> ended = std::make_shared<int> (-1);

        explicit DialogHost (juce::Component& content)
        {
            window.setContentNonOwned (&content, true);
            window.enterModalState (false, juce::ModalCallbackFunction::create ([e = ended] (int r) { *e = r; }));
        }

        ~DialogHost()
        {
            if (window.isCurrentlyModal (false))
                window.exitModalState (-1);
            window.clearContentComponent();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    };
}

class OrvoChangeHttpsTest : public AppDialogTest
{
protected:
    void TearDown() override
    {
        HttpsTransport::setTrustedCertificates ({});
        AppDialogTest::TearDown();
    }

    // The answer's box comes back on the message thread: generously bounded.
    void waitForAnswer()
    {
        for (int i = 0; i < 6000 && questions.isEmpty(); ++i)
            pump (10);
    }
};

TEST_F (OrvoChangeHttpsTest, TheRequestGoesOutOverHttpsWithTheDigestOnly)
{
    LoopbackHttpsServer server (1);
    if (server.port <= 0)
        GTEST_SKIP() << server.whyNot;
    HttpsTransport::setTrustedCertificates (server.certificate());
    server.answerFile().replaceWithText ("<p>Success: hello bob\n");

    GuiLogCapture guiLog;
    OrvoChangeDialog dialog;
    dialog.getUrlField().setText (server.base(), false);
    dialog.getUserField().setText ("bob", false);
    dialog.getPasswordField().setText ("Secret#42", false);
    dialog.textEditorTextChanged (dialog.getPasswordField());
    DialogHost host (dialog);
    dialog.buttonClicked (&dialog.getLoginButton());
    waitForAnswer();

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1) << guiLog.take();
    EXPECT_EQ (requests[0], "/api/add_user.cgi?user=bob&pass=" + OrvoChangeDialog::passwordDigest ("Secret#42"));
    ASSERT_EQ (questions.size(), 1);
    EXPECT_EQ (questions[0].title, "Login ok...");
    EXPECT_EQ (questions[0].message, "Server Says : Success: hello bob");
    EXPECT_EQ (*host.ended, 1);
    EXPECT_FALSE (guiLog.take().contains ("Secret"));
}

TEST_F (OrvoChangeHttpsTest, AnUntrustedServerOrAPlainRedirectGetsNothingAndTheLogSaysWhy)
{
    LoopbackHttpsServer server (3);
    if (server.port <= 0)
        GTEST_SKIP() << server.whyNot;
    GuiLogCapture guiLog;

    // The system does not trust the test's certificate: the connection is refused before any
    // request is made.
    const auto request = OrvoChangeDialog::buildRequest (server.base(), "bob", "Secret42");
    server.answerFile().replaceWithText ("Success: should not be read\n");
    auto answer = HttpsTransport::get (request);
    EXPECT_FALSE (answer.reached);
    EXPECT_TRUE (answer.failure.isNotEmpty());
    EXPECT_TRUE (server.requests().isEmpty());

    // Trusted, but the service redirects to a plain address: the digest goes no further.
    HttpsTransport::setTrustedCertificates (server.certificate());
    server.answerFile().replaceWithText ("redirect:http://127.0.0.1:" + juce::String (server.port) + "/plain\n");
    answer = HttpsTransport::get (request);
    EXPECT_FALSE (answer.reached);
    EXPECT_EQ (server.requests().size(), 1);

    // Through the dialog: the box of an unreachable service, and the reason in the GUI log.
    OrvoChangeDialog dialog;
    dialog.getUrlField().setText (server.base(), false);
    dialog.getUserField().setText ("bob", false);
    dialog.getPasswordField().setText ("Secret42", false);
    dialog.textEditorTextChanged (dialog.getPasswordField());
    DialogHost host (dialog);
    dialog.buttonClicked (&dialog.getLoginButton());
    waitForAnswer();

    ASSERT_EQ (questions.size(), 1);
    EXPECT_EQ (questions[0].message, OrvoChangeDialog::noResponse);
    EXPECT_EQ (*host.ended, -1) << "the dialog stays open";
    const auto logged = guiLog.take();
    EXPECT_TRUE (logged.contains ("Orvo-Change: no answer came back, ")) << logged;
    EXPECT_FALSE (logged.contains ("Secret"));
}
