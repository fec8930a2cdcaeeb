#include "store/team_server.h"

#include "store/server_queue.h"

#include <QSqlError>
#include <QStringList>
#include <QSysInfo>

#include <utility>
#include <vector>

namespace history {

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// libpq's grammar: `key = value` pairs apart by white space; a value in single quotes may hold spaces, and a
// backslash takes the next character as it is, quoted or not. Nothing when it does not parse.
std::optional<Pairs> parse(const QString& text) {
    Pairs pairs;
    qsizetype at = 0;
    const auto skip_spaces = [&] {
        while (at < text.size() && text[at].isSpace())
            ++at;
    };
    for (skip_spaces(); at < text.size(); skip_spaces()) {
        QString key;
        while (at < text.size() && !text[at].isSpace() && text[at] != u'=')
            key += text[at++];
        skip_spaces();
        if (key.isEmpty() || at >= text.size() || text[at] != u'=')
            return std::nullopt;
        ++at;
        skip_spaces();
        QString value;
        const bool quoted = at < text.size() && text[at] == u'\'';
        at += quoted ? 1 : 0;
        for (;; ++at) {
            if (at >= text.size()) {
                if (quoted)
                    return std::nullopt;
                break;
            }
            if (quoted ? text[at] == u'\'' : text[at].isSpace())
                break;
            if (text[at] == u'\\' && at + 1 < text.size())
                ++at;
            value += text[at];
        }
        at += quoted ? 1 : 0;
        pairs.emplace_back(key, value);
    }
    return pairs;
}

QString quoted(const QString& value) {
    if (!value.isEmpty() && !value.contains(u' ') && !value.contains(u'\'') && !value.contains(u'\\'))
        return value;
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// libpq's keys whose values are secrets, in any case (libpq would refuse a key in capitals, but a message would show
// it): never kept, never shown.
bool is_password(const QString& key) {
    return key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}
bool is_key_password(const QString& key) {
    return key.compare(QLatin1String("sslpassword"), Qt::CaseInsensitive) == 0;
}

bool says(const QString& text, std::initializer_list<const char*> phrases) {
    for (const char* phrase : phrases)
        if (text.contains(QLatin1String(phrase), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QString login_name() {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

Server server_for_this_person(const QString& conninfo) {
    return {conninfo, login_name(), QSysInfo::machineHostName(), default_queue_path(conninfo)};
}

std::optional<Pairs> conninfo_pairs(const QString& conninfo) {
    return parse(conninfo);
}

std::optional<QString> conninfo_problem(const QString& conninfo) {
    if (conninfo.trimmed().isEmpty())
        return QStringLiteral("服务器的连接字符串是空的");
    if (conninfo.trimmed().startsWith(QStringLiteral("postgres"), Qt::CaseInsensitive) &&
        conninfo.contains(QStringLiteral("://")))
        return QStringLiteral("请用“host=… port=… dbname=… user=…”或“service=…”的形式给出服务器，而不是网址");
    // Qt's driver takes a semicolon for a separator, wherever it stands.
    if (conninfo.contains(u';'))
        return QStringLiteral("服务器的连接字符串不能含有分号");
    const std::optional<Pairs> pairs = parse(conninfo);
    if (!pairs)
        return QStringLiteral("服务器的连接字符串无法读懂：应为“名称=值”，以空格分开");
    for (const auto& [key, value] : *pairs) {
        if (is_password(key))
            return QStringLiteral("服务器的连接字符串不能含有密码：请把密码写进密码文件（Linux 上是 ~/.pgpass，"
                                  "Windows 上是 %APPDATA%\\postgresql\\pgpass.conf）");
        if (is_key_password(key))
            return QStringLiteral("服务器的连接字符串不能含有私钥的密码（sslpassword）：连接字符串会保存在设置里，"
                                  "也会显示在消息中；请使用只有本人可读的、不加密码的私钥文件");
    }
    return std::nullopt;
}

QString server_name(const QString& conninfo) {
    const std::optional<Pairs> pairs = parse(conninfo);
    // Not shown as it is: it may hold a password where it cannot be told apart.
    if (!pairs)
        return QStringLiteral("（无法读懂的连接字符串）");
    QStringList parts;
    for (const auto& [key, value] : *pairs)
        if (!is_password(key) && !is_key_password(key))
            parts.append(key + u'=' + quoted(value));
    return parts.join(u' ');
}

namespace {

const QString unreachable = QStringLiteral("无法连接：主机不可达，或服务器没有运行");

// What the server's SQLSTATE says, when it says enough: a failure that passes (a connection lost, a restart, a
// deadlock, a serialization failure, a timeout, resources short) is the server away, to be tried again.
std::optional<ServerProblem> problem_of_state(const QString& state, const QString& detail) {
    using Kind = ServerProblem::Kind;
    const auto in = [&state](std::initializer_list<const char*> codes) {
        for (const char* code : codes)
            if (state.startsWith(QLatin1String(code)))
                return true;
        return false;
    };
    if (in({"08", "57P01", "57P02", "57P03"}))
        return ServerProblem{Kind::away, unreachable + detail};
    if (in({"40001", "40P01", "57014", "55P03", "53"}))
        return ServerProblem{Kind::away, QStringLiteral("暂时无法写入：服务器繁忙") + detail};
    if (in({"22", "23", "54"}))
        return ServerProblem{Kind::unfit, QStringLiteral("无法接收这条搜索记录") + detail};
    if (in({"28"}))
        return std::nullopt; // told apart below by its texts: a password or a role
    if (in({"3D000"}))
        return ServerProblem{Kind::refused, QStringLiteral("上没有这个数据库") + detail};
    if (in({"42501"}))
        return ServerProblem{Kind::refused, QStringLiteral("拒绝了访问：这个用户没有权限") + detail};
    return std::nullopt;
}

} // namespace

ServerProblem server_problem(const QSqlError& error) {
    const QString said = error.databaseText().trimmed();
    const QString detail = said.isEmpty() ? QString() : QStringLiteral("（") + said + QStringLiteral("）");
    const QString state = error.nativeErrorCode();
    using Kind = ServerProblem::Kind;
    if (const std::optional<ServerProblem> known = problem_of_state(state, detail))
        return *known;
    // A connection cut while in use (a restart, the network gone) says so before anything else it may mention; once
    // Qt's driver has seen it closed, the next statement is refused without any error at all.
    if (error.type() == QSqlError::NoError ||
        says(said, {"could not send data", "could not receive data", "broken pipe", "EOF detected", "SSL SYSCALL",
                    "connection to server was lost", "server closed the connection", "terminating connection",
                    "the database system is", "database not open"}))
        return {Kind::away, unreachable + detail};
    if (says(said, {"password authentication failed", "no password supplied", "authentication failed"}) ||
        (said.contains(QLatin1String("role \"")) && said.contains(QLatin1String("does not exist"))))
        return {Kind::refused, QStringLiteral("拒绝了登录：用户名或密码不对（密码请写进密码文件 ~/.pgpass 或 "
                                              "%APPDATA%\\postgresql\\pgpass.conf）") +
                                   detail};
    if (says(said, {"SSL", "certificate", "TLS"}))
        return {Kind::refused, QStringLiteral("无法建立 TLS 加密连接：服务器不支持 TLS，或它的证书不被信任") + detail};
    if (said.contains(QLatin1String("database \"")) && said.contains(QLatin1String("does not exist")))
        return {Kind::refused, QStringLiteral("上没有这个数据库") + detail};
    if (says(said, {"permission denied", "no pg_hba.conf entry", "must be owner"}))
        return {Kind::refused, QStringLiteral("拒绝了访问：这个用户没有权限") + detail};
    // Anything else at connecting is taken for a server that is away: trying again costs nothing, and libpq may
    // speak the user's language.
    if (error.type() == QSqlError::ConnectionError || state.startsWith(QLatin1String("57P")) ||
        says(said, {"could not connect", "connection refused", "could not translate host name", "timeout expired",
                    "no connection to the server", "connection reset", "network is unreachable", "no route to host"}))
        return {Kind::away, unreachable + detail};
    return {Kind::refused, QStringLiteral("无法读写") + detail};
}

} // namespace history
