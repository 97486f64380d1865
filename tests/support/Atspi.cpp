#include "Atspi.h"

#include "Desktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#ifndef QB_ATSPI_TOOL
#define QB_ATSPI_TOOL "atspi-tool"
#endif

namespace {

constexpr int kToolTimeoutMs = 60000;

desktop::Result runTool(const QString &command, qint64 pid, const QString &window, const QStringList &more = {})
{
    QStringList args{command, QStringLiteral("--pid"), QString::number(pid)};
    if (!window.isEmpty())
        args << QStringLiteral("--window") << window;
    // The tool asks this process about every node in turn: answer each at once.
    return desktop::run(QStringLiteral(QB_ATSPI_TOOL), args + more, kToolTimeoutMs, {}, desktop::Serving::AtOnce);
}

QStringList strings(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        out << v.toString();
    return out;
}

atspi::Node nodeFrom(const QByteArray &line)
{
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    atspi::Node n;
    for (const QJsonValue &v : o.value(QStringLiteral("path")).toArray())
        n.path << v.toInt();
    n.window = o.value(QStringLiteral("window")).toString();
    n.windowIndex = o.value(QStringLiteral("windowIndex")).toInt(-1);
    const QJsonArray box = o.value(QStringLiteral("extents")).toArray();
    if (box.size() == 4)
        n.extents = QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
    n.role = o.value(QStringLiteral("role")).toString();
    n.name = o.value(QStringLiteral("name")).toString();
    n.states = strings(o.value(QStringLiteral("states")));
    n.actions = strings(o.value(QStringLiteral("actions")));
    n.text = o.value(QStringLiteral("text")).toString();
    n.under = o.value(QStringLiteral("under")).toString();
    n.description = o.value(QStringLiteral("description")).toString();
    for (const QJsonValue &v : o.value(QStringLiteral("value")).toArray())
        n.value << v.toDouble();
    return n;
}

desktop::Result runQuery(const QString &command, const atspi::Query &query, const QStringList &more = {})
{
    QStringList args{QStringLiteral("--role"), query.role, QStringLiteral("--name"), query.name};
    if (query.nameContains)
        args << QStringLiteral("--contains");
    return runTool(command, query.pid, query.window, args + more);
}

} // namespace

bool atspi::Node::isControl() const { return has(QStringLiteral("focusable")) || !actions.isEmpty(); }

QString atspi::Node::describe() const
{
    QStringList steps;
    for (int i : path)
        steps << QString::number(i);
    QString said = u'\'' + name + u'\'';
    if (!description.isEmpty())
        said += QStringLiteral(" (") + description + u')';
    if (!value.isEmpty())
        said += QStringLiteral(" = %1").arg(value.first());
    return QStringLiteral("%1 %2 [%3] {%4} at %5 (%6,%7 %8x%9) under '%10' in window %11 '%12'")
        .arg(role, said, states.join(u','), actions.join(u','), steps.join(u'/'))
        .arg(extents.x())
        .arg(extents.y())
        .arg(extents.width())
        .arg(extents.height())
        .arg(under)
        .arg(windowIndex)
        .arg(window);
}

std::optional<QList<atspi::Node>> atspi::tree(const QString &window, qint64 pid, QString *error)
{
    const desktop::Result r = runTool(QStringLiteral("tree"), pid, window);
    if (r.exitCode != 0) {
        if (error)
            *error = QStringLiteral("atspi-tool tree: exit %1: %2").arg(r.exitCode).arg(QString::fromUtf8(r.err));
        return std::nullopt;
    }
    QList<Node> nodes;
    for (const QByteArray &line : r.out.split('\n'))
        if (!line.trimmed().isEmpty())
            nodes << nodeFrom(line);
    return nodes;
}

QList<atspi::Node> atspi::windowAt(const QList<Node> &nodes, const QRect &extents)
{
    int index = -1;
    for (const Node &n : nodes)
        if (n.path.isEmpty() && n.extents == extents)
            index = n.windowIndex;
    QList<Node> out;
    if (index < 0)
        return out;
    for (const Node &n : nodes)
        if (n.windowIndex == index)
            out << n;
    return out;
}

std::optional<atspi::Node> atspi::find(const Query &query)
{
    const desktop::Result r = runQuery(QStringLiteral("find"), query);
    if (r.exitCode != 0)
        return std::nullopt;
    return nodeFrom(r.out.trimmed());
}

QStringList atspi::actions(const Query &query)
{
    const desktop::Result r = runQuery(QStringLiteral("actions"), query);
    if (r.exitCode != 0)
        return {};
    return QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
}

QString atspi::doAction(const Query &query, const QString &action)
{
    const desktop::Result r = runQuery(QStringLiteral("do"), query, {QStringLiteral("--action"), action});
    if (r.exitCode == 0)
        return {};
    return QStringLiteral("atspi-tool do: exit %1: %2").arg(r.exitCode).arg(QString::fromUtf8(r.err).trimmed());
}

atspi::WindowEvents::WindowEvents() = default;

atspi::WindowEvents::~WindowEvents()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
}

bool atspi::WindowEvents::start(int seconds, qint64 pid)
{
    m_process = std::make_unique<QProcess>();
    m_process->start(QStringLiteral(QB_ATSPI_TOOL), {QStringLiteral("watch"), QStringLiteral("--pid"), QString::number(pid),
                                                      QStringLiteral("--seconds"), QString::number(seconds)});
    if (!m_process->waitForStarted(5000))
        return false;
    QByteArray err;
    return desktop::waitUntil([&] {
        err += m_process->readAllStandardError();
        return err.contains("watching") || m_process->state() == QProcess::NotRunning;
    }, kToolTimeoutMs) && m_process->state() != QProcess::NotRunning;
}

QList<atspi::WindowEvents::Event> atspi::WindowEvents::finish()
{
    QList<Event> events;
    if (!m_process)
        return events;
    desktop::waitUntil([&] { return m_process->state() == QProcess::NotRunning; }, kToolTimeoutMs);
    for (const QByteArray &line : m_process->readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.isEmpty())
            continue;
        events.append({o.value(QStringLiteral("event")).toString(), o.value(QStringLiteral("detail")).toInt(),
                       o.value(QStringLiteral("role")).toString(), o.value(QStringLiteral("name")).toString()});
    }
    return events;
}
