/*
 * Fetches a service description and then posts SOAP 1.1 calls to the address found in it. bind()
 * has to succeed before call(): it parses the WSDL and keeps the port's endpoint, the target
 * namespace, the qualification rule and the operations, which call() checks and envelope() uses to
 * shape the request. Both go through exchange(), which turns an asynchronous network reply into a
 * waiting call by running a nested event loop under a deadline. Failures come back as false with a
 * text in *error, so the pointers passed in must not be null.
 */
#include "SoapClient.h"
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
const QString kWsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString kSoapBindingNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
const QString kSchemaNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString kInstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// One value for the whole process, shared by all clients. exchange() reads it when the wait starts
// and again for the time-out message.
int g_timeoutMs = 30000;

// "tns:BasicBinding" -> "BasicBinding"
QString localPart(QStringView qname)
{
    // A name without a prefix has no colon and is returned whole.
    const qsizetype colon = qname.indexOf(QLatin1Char(':'));
    return (colon < 0 ? qname : qname.mid(colon + 1)).toString();
}

// XML 1.0 takes no control characters but tab and line ends, and no
// unpaired surrogates; such a text cannot travel in an envelope.
bool sendable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        // These two code units lie outside the characters XML 1.0 allows, although they are not
        // control characters.
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // A character above U+FFFF takes two units, high then low: U+1F600 is D83D DE00. The pair
        // is accepted as a whole and the index steps over its low half, which the branch below
        // would otherwise refuse as unpaired. A high half at the very end of the text is refused
        // too.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}
}

SoapClient::SoapClient() : m_net(std::make_unique<QNetworkAccessManager>()) {}
// Defined here, where QNetworkAccessManager is a complete type; the header only declares it, and
// the unique_ptr could not delete it there.
SoapClient::~SoapClient() = default;

bool SoapClient::isSendable(const QString &text) { return sendable(text); }

int SoapClient::timeoutMs() { return g_timeoutMs; }
void SoapClient::setTimeoutMs(int ms) { g_timeoutMs = ms; }

// Sends a GET when postBody is null, otherwise a POST, and returns once the reply has finished or
// the deadline has passed. The action is used for a POST only. ok is set when there was neither a
// time-out nor a network or HTTP error; the body may be filled even when ok is false.
SoapClient::Reply SoapClient::exchange(const QUrl &url, const QByteArray *postBody, const QString &soapAction)
{
    Reply out;
    QNetworkRequest request(url);
    // The peer proves who it is: a certificate that does not verify ends the exchange.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = nullptr;
    if (postBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        // SOAP 1.1 wants the action inside double quotes in this header.
        request.setRawHeader("SOAPAction", '"' + soapAction.toUtf8() + '"');
        reply = m_net->post(request, *postBody);
    } else {
        reply = m_net->get(request);
    }
    // Deletes the reply on every return path. The loop and the timer are declared later and so are
    // destroyed first, which ends their connections before the reply goes.
    const std::unique_ptr<QNetworkReply> owner(reply);

    bool timedOut = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The flag is set before abort(), because aborting makes the reply finish with an error of its
    // own; the flag is what tells a time-out from any other failure further down.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
        loop.quit();
    });
    deadline.start(g_timeoutMs);
    // A reply that has already finished will not signal again, and entering the loop then would
    // wait out the whole deadline.
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();

    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        // Seconds are rounded up, so a short limit never reads as 0: 1500 ms gives 2, 250 ms gives
        // 1, 30000 ms gives 30. The address is shown without any user name or password it carries.
        out.error = QStringLiteral("上报服务在%1秒内没有回答，操作已取消（%2）")
                        .arg((g_timeoutMs + 999) / 1000)
                        .arg(url.toDisplayString(QUrl::RemoveUserInfo));
        return out;
    }
    // Read before the error check: a SOAP fault normally arrives with HTTP status 500, which
    // counts as an error here, and call() needs the body to report the fault.
    out.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        out.error = reply->errorString();
        return out;
    }
    out.ok = true;
    return out;
}

// Walks the WSDL once, collecting all bindings by name and remembering which one the wanted port
// refers to. The two are matched after the walk, so their order in the document does not matter.
bool SoapClient::bind(const QUrl &wsdl, const QString &service, const QString &port, QString *error)
{
    // The previous endpoint and operations go first, so after a failed bind() a call() is refused
    // instead of reaching the old service.
    m_endpoint.clear();
    m_operations.clear();
    if (!wsdl.isValid() || (wsdl.scheme() != QLatin1String("http") && wsdl.scheme() != QLatin1String("https"))) {
        *error = QStringLiteral("上报服务地址无效：%1").arg(wsdl.toDisplayString(QUrl::RemoveUserInfo));
        return false;
    }
    const Reply reply = exchange(wsdl, nullptr, QString());
    if (!reply.ok) {
        *error = reply.error;
        return false;
    }

    struct Binding
    {
        bool rpc = false;
        QHash<QString, Operation> operations;
    };
    QHash<QString, Binding> bindings;
    QString location, portBinding;
    // The names of the elements the reader is currently inside; an empty text means outside. They
    // tell apart equal element names at different places.
    QString inService, inPort, inBinding, inOperation;
    bool sawDefinitions = false, inInput = false;

    QXmlStreamReader r(reply.body);
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        const QStringView ns = r.namespaceUri();
        const QStringView name = r.name();
        if (token == QXmlStreamReader::EndElement) {
            // Only WSDL's own end tags leave a level. The SOAP elements called "binding" and
            // "operation" close while their WSDL namesakes are still open and must not clear these
            // names.
            if (ns == kWsdlNs) {
                if (name == u"service")
                    inService.clear();
                else if (name == u"port")
                    inPort.clear();
                else if (name == u"binding")
                    inBinding.clear();
                else if (name == u"operation")
                    inOperation.clear();
                else if (name == u"input")
                    inInput = false;
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = r.attributes();
        // The first element must be the WSDL root. An HTML page, for instance, raises the error
        // that is reported after the loop.
        if (!sawDefinitions) {
            if (ns != kWsdlNs || name != u"definitions") {
                r.raiseError(QStringLiteral("不是WSDL服务说明"));
                break;
            }
            sawDefinitions = true;
            m_namespace = a.value(QStringLiteral("targetNamespace")).toString();
            continue;
        }
        if (ns == kSchemaNs && name == u"schema") {
            // Only a schema for the service's own namespace, or one that names none, decides
            // whether parameters are qualified; a schema for another namespace leaves the flag
            // alone.
            const QStringView target = a.value(QStringLiteral("targetNamespace"));
            if (target.isEmpty() || target == m_namespace)
                m_qualified = a.value(QStringLiteral("elementFormDefault")) == u"qualified";
        } else if (ns == kWsdlNs) {
            if (name == u"service") {
                inService = a.value(QStringLiteral("name")).toString();
            } else if (name == u"port" && !inService.isEmpty()) {
                inPort = a.value(QStringLiteral("name")).toString();
                if (inService == service && inPort == port)
                    portBinding = localPart(a.value(QStringLiteral("binding")));
            } else if (name == u"binding") {
                inBinding = a.value(QStringLiteral("name")).toString();
                bindings.insert(inBinding, Binding{});
            } else if (name == u"operation" && !inBinding.isEmpty()) {
                // Operations are also listed under the port type. Those are passed over, because
                // no binding is open there.
                inOperation = a.value(QStringLiteral("name")).toString();
                // Starts with the style of the whole binding, which the SOAP binding element gives
                // ahead of the operations.
                bindings[inBinding].operations.insert(inOperation, Operation{QString(), bindings[inBinding].rpc, false});
            } else if (name == u"input" && !inOperation.isEmpty()) {
                inInput = true;
            }
        } else if (ns == kSoapBindingNs) {
            // The address counts only inside the wanted port of the wanted service; other ports
            // may offer other addresses.
            if (name == u"address" && inService == service && inPort == port) {
                location = a.value(QStringLiteral("location")).toString();
            } else if (name == u"binding" && !inBinding.isEmpty()) {
                bindings[inBinding].rpc = a.value(QStringLiteral("style")) == u"rpc";
            } else if (name == u"operation" && !inOperation.isEmpty()) {
                Operation &op = bindings[inBinding].operations[inOperation];
                op.action = a.value(QStringLiteral("soapAction")).toString();
                // A style on the operation overrides the one taken from the binding; without the
                // attribute the inherited style stays.
                if (a.hasAttribute(QStringLiteral("style")))
                    op.rpc = a.value(QStringLiteral("style")) == u"rpc";
            } else if (name == u"body" && inInput && !inOperation.isEmpty()) {
                // Only the input's body counts, since it describes the request; the output's body
                // may state another use.
                bindings[inBinding].operations[inOperation].encoded = a.value(QStringLiteral("use")) == u"encoded";
            }
        }
    }
    if (r.hasError() || !sawDefinitions) {
        *error = QStringLiteral("无法读取上报服务的服务说明（%1）：%2")
                     .arg(wsdl.toDisplayString(QUrl::RemoveUserInfo),
                          r.hasError() ? r.errorString() : QStringLiteral("不是WSDL服务说明"));
        return false;
    }
    // Catches a missing service or port, a port without a SOAP address, and a port whose binding
    // is not described in the document.
    if (location.isEmpty() || !bindings.contains(portBinding)) {
        *error = QStringLiteral("上报服务的服务说明中没有服务 %1 的端口 %2").arg(service, port);
        return false;
    }
    // A relative location is resolved against the document's address: "service" next to "/a/doc"
    // becomes "/a/service". The scheme is checked on the result, so a location cannot lead to
    // anything but http or https.
    const QUrl endpoint = wsdl.resolved(QUrl(location));
    if (endpoint.scheme() != QLatin1String("http") && endpoint.scheme() != QLatin1String("https")) {
        *error = QStringLiteral("上报服务的地址无效：%1").arg(location);
        return false;
    }
    // Stored only after every check has passed, as call() takes a non-empty endpoint to mean
    // bound.
    m_endpoint = endpoint;
    m_operations = bindings.value(portBinding).operations;
    return true;
}

// Builds the request: Envelope, Body, the operation's element in the service's namespace, then one
// element per parameter in the given order. call() has already checked that the operation exists
// and that the values can be sent.
QByteArray SoapClient::envelope(const QString &operation, const Params &params) const
{
    const Operation op = m_operations.value(operation);
    // In rpc style the parameter elements carry no namespace, whatever the schema says; in
    // document style the schema decides.
    const bool qualified = !op.rpc && m_qualified;
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // Namespaces written before the first element are declared on the Envelope. "xsd" has to be
    // declared by hand because "xsd:string" below is plain attribute text to the writer.
    w.writeNamespace(kEnvelopeNs, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(kSchemaNs, QStringLiteral("xsd"));
    w.writeNamespace(kInstanceNs, QStringLiteral("xsi"));
    w.writeNamespace(m_namespace, QStringLiteral("ns1"));
    w.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
    if (op.encoded)
        w.writeAttribute(kEnvelopeNs, QStringLiteral("encodingStyle"), kEncodingNs);
    w.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
    w.writeStartElement(m_namespace, operation);
    for (const auto &[name, value] : params) {
        if (qualified)
            w.writeStartElement(m_namespace, name);
        else
            w.writeStartElement(name);
        // Encoded use states the type on each value; every parameter is sent as a string.
        if (op.encoded)
            w.writeAttribute(kInstanceNs, QStringLiteral("type"), QStringLiteral("xsd:string"));
        // The writer escapes "<", "&" and the like: a typed text stays one value.
        w.writeCharacters(value);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Checks everything it can before sending, posts the envelope, then steps through the answer.
// *result is written on success only, *error on failure only.
bool SoapClient::call(const QString &operation, const Params &params, QString *result, QString *error)
{
    if (m_endpoint.isEmpty()) {
        *error = QStringLiteral("上报服务尚未连接");
        return false;
    }
    if (!m_operations.contains(operation)) {
        *error = QStringLiteral("上报服务不提供操作 %1").arg(operation);
        return false;
    }
    for (const auto &param : params)
        if (!sendable(param.second)) {
            *error = QStringLiteral("%1 含有不能发送的控制字符").arg(param.first);
            return false;
        }
    QString action = m_operations.value(operation).action;
    if (action.isEmpty())
        action = QStringLiteral("urn:BasicAction");
    const QByteArray body = envelope(operation, params);
    const Reply reply = exchange(m_endpoint, &body, action);
    // A failed exchange that still brought a body is parsed, since it may hold a fault. If that
    // body turns out to be no envelope, the network error is reported rather than the parsing
    // problem.
    if (reply.body.isEmpty() && !reply.ok) {
        *error = reply.error;
        return false;
    }

    // Envelope > Body > the answer element (or a fault) > its return value.
    QXmlStreamReader r(reply.body);
    // Moves to the next child of the current element and returns false at that element's end, so
    // each child must be read or skipped completely before the next step.
    auto nextChild = [&r]() { return r.readNextStartElement(); };
    if (!nextChild() || r.namespaceUri() != kEnvelopeNs || r.name() != u"Envelope") {
        *error = reply.ok ? QStringLiteral("上报服务的回答无法识别") : reply.error;
        return false;
    }
    bool inBody = false;
    // Passes over whatever precedes the Body, such as a Header.
    while (nextChild()) {
        if (r.namespaceUri() == kEnvelopeNs && r.name() == u"Body") {
            inBody = true;
            break;
        }
        r.skipCurrentElement();
    }
    // Enters the first element of the Body, whatever its name; an empty Body is an unrecognised
    // answer.
    if (!inBody || !nextChild()) {
        *error = reply.ok ? QStringLiteral("上报服务的回答无法识别") : reply.error;
        return false;
    }
    if (r.namespaceUri() == kEnvelopeNs && r.name() == u"Fault") {
        QString code, text;
        // The parts of a fault may come in any order, and the others, such as the detail, are
        // skipped. The text "x" with the code "Client" is reported as "x（Client）".
        while (nextChild()) {
            if (r.name() == u"faultstring")
                text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (r.name() == u"faultcode")
                code = r.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                r.skipCurrentElement();
        }
        *error = QStringLiteral("上报服务执行出错：%1%2").arg(text, code.isEmpty() ? QString() : QStringLiteral("（%1）").arg(code));
        return false;
    }
    // The first element inside the answer holds the return value; an answer
    // without one holds it as its own text.
    QString text;
    bool done = false;
    while (!done && !r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            // Assigned, not appended: line breaks and indentation gathered before the child are
            // dropped. A line break followed by a child holding "0" gives "0", not a line break
            // and "0".
            text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            done = true;
            break;
        case QXmlStreamReader::Characters:
            text += r.text();
            break;
        case QXmlStreamReader::EndElement:
            done = true;
            break;
        default:
            break;
        }
    }
    // Also catches an answer cut off in the middle of its value, which must not pass for a
    // complete one.
    if (r.hasError()) {
        *error = QStringLiteral("上报服务的回答无法识别：%1").arg(r.errorString());
        return false;
    }
    *result = text;
    return true;
}
