#pragma once

#include <juce_core/juce_core.h>

/*  One HTTPS GET through libcurl, for the dialogs that talk to a web service. Only HTTPS is
    spoken, redirects included (a redirect to a plain address is refused rather than followed),
    and the server's certificate is always checked. Blocking: call it off the message thread.  */
namespace HttpsTransport
{
    struct Answer
    {
        bool reached = false;     // a server answered over a checked connection
        int status = 0;           // its HTTP status
        juce::String body;        // the answer's text, at most maxAnswerBytes of it
        juce::String failure;     // why nothing came back (empty when reached)
    };

    Answer get (const juce::URL& request, int connectTimeoutMs = 10000, int totalTimeoutMs = 30000);

    // The certificates to trust instead of the system's (a PEM file); none: the system's. Tests
    // point it at a certificate of their own server on the loopback address.
    void setTrustedCertificates (const juce::File& pemFile);

    constexpr size_t maxAnswerBytes = 1 << 20;
}
