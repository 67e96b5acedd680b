#include "dialogs/HttpsTransport.h"
#include <curl/curl.h>
#include <mutex>

namespace
{
    std::mutex trustLock;
    juce::File trustedCertificates;

    size_t appendToAnswer (char* data, size_t size, size_t count, void* userData)
    {
        auto& out = *static_cast<juce::MemoryOutputStream*> (userData);
        const size_t bytes = size * count;
        // An answer past the cap stops the transfer: a service's answer is a line or two.
        if (out.getDataSize() + bytes > HttpsTransport::maxAnswerBytes)
            return 0;
        out.write (data, bytes);
        return bytes;
    }
}

void HttpsTransport::setTrustedCertificates (const juce::File& pemFile)
{
    const std::lock_guard<std::mutex> hold (trustLock);
    trustedCertificates = pemFile;
}

HttpsTransport::Answer HttpsTransport::get (const juce::URL& request, int connectTimeoutMs, int totalTimeoutMs)
{
    static std::once_flag initialised;
    std::call_once (initialised, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });

    Answer answer;
    const auto address = request.toString (true);
    if (! address.startsWithIgnoreCase ("https://"))
    {
        answer.failure = "the address is not an HTTPS address";
        return answer;
    }

    std::unique_ptr<CURL, void (*) (CURL*)> curl (curl_easy_init(), curl_easy_cleanup);
    if (curl == nullptr)
    {
        answer.failure = "the HTTPS library could not start";
        return answer;
    }

    juce::File trusted;
    {
        const std::lock_guard<std::mutex> hold (trustLock);
        trusted = trustedCertificates;
    }

    juce::MemoryOutputStream body;
    char errorText[CURL_ERROR_SIZE] = {};
    auto* h = curl.get();
    bool configured = curl_easy_setopt (h, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_MAXREDIRS, 5L) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_CONNECTTIMEOUT_MS, (long) connectTimeoutMs) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_TIMEOUT_MS, (long) totalTimeoutMs) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_WRITEFUNCTION, appendToAnswer) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_WRITEDATA, &body) == CURLE_OK
                   && curl_easy_setopt (h, CURLOPT_ERRORBUFFER, errorText) == CURLE_OK;
    if (configured && trusted != juce::File())
        configured = curl_easy_setopt (h, CURLOPT_CAINFO, trusted.getFullPathName().toRawUTF8()) == CURLE_OK
                  && curl_easy_setopt (h, CURLOPT_CAPATH, nullptr) == CURLE_OK;

    if (! configured)
    {
        answer.failure = "the HTTPS library refused the request's settings";
        return answer;
    }

    const auto result = curl_easy_perform (h);
    if (result != CURLE_OK)
    {
        answer.failure = juce::String (errorText[0] != 0 ? errorText : curl_easy_strerror (result));
        return answer;
    }

    long status = 0;
    curl_easy_getinfo (h, CURLINFO_RESPONSE_CODE, &status);
    answer.reached = true;
    answer.status = (int) status;
    answer.body = body.toString();
    return answer;
}
