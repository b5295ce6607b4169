#pragma once
// A small SOAP 1.1 client over HTTP(S) for one service described by a WSDL
// document: it reads the document to learn the service port's address, the
// binding's style and each operation's SOAP action, then posts envelopes to
// that address and reads the result of each call as text.
//
// Calls wait for their answer, so a window can act on it at once, but never
// longer than the time-out; the event loop keeps running meanwhile, so the
// caller disables what must not be pressed twice. Server certificates are
// verified on every secure exchange.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;

class SoapClient
{
public:
    SoapClient();
    ~SoapClient();
    SoapClient(const SoapClient &) = delete;
    SoapClient &operator=(const SoapClient &) = delete;

    // The longest wait for one exchange (the document, or one call), in
    // milliseconds. Thirty seconds unless set (tests shorten it).
    static int timeoutMs();
    static void setTimeoutMs(int ms);

    // Reads the WSDL document at wsdl and finds in it the port `port` of the
    // service `service`. False, with the reason in *error, when the document
    // cannot be fetched or read or does not describe that port.
    bool bind(const QUrl &wsdl, const QString &service, const QString &port, QString *error);

    // Calls an operation of the bound port with text parameters in their
    // order; each text is escaped as XML. The result is the text of the
    // answer's return value. False, with the reason in *error, for a failed
    // exchange, a SOAP fault or an answer that is no SOAP envelope.
    using Params = QList<QPair<QString, QString>>;
    bool call(const QString &operation, const Params &params, QString *result, QString *error);

    // Whether a text can travel in an envelope (XML 1.0 takes no control
    // characters but tab and line ends); call() refuses any other.
    static bool isSendable(const QString &text);

    // The address calls are posted to (the port's, once bound).
    QUrl endpoint() const { return m_endpoint; }

private:
    struct Reply
    {
        bool ok = false;
        int status = 0;
        QByteArray body;
        QString error;
    };
    Reply exchange(const QUrl &url, const QByteArray *postBody, const QString &soapAction);
    QByteArray envelope(const QString &operation, const Params &params) const;

    struct Operation
    {
        QString action;
        bool rpc = false;
        bool encoded = false;
    };

    std::unique_ptr<QNetworkAccessManager> m_net;
    QUrl m_endpoint;
    QString m_namespace;
    bool m_qualified = false; // document style: the parameters carry the namespace
    QHash<QString, Operation> m_operations;
};
