#include "collect/report_file.h"
#include "report/report.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// The report of a mining run of 1,000 keywords written to a file, as 导出报告… and --report write it: every
// keyword's row, the run's regions summed onto the map, and a keyword graph of the run inlined beside them; the
// floor beside it writes the same number of bytes with no work to make them.
namespace {

constexpr int keyword_count = 1000;

const QStringList provinces{
    QStringLiteral("广东"),   QStringLiteral("北京"),   QStringLiteral("上海"),           QStringLiteral("浙江"),
    QStringLiteral("江苏"),   QStringLiteral("山东"),   QStringLiteral("四川"),           QStringLiteral("河南"),
    QStringLiteral("湖北"),   QStringLiteral("湖南"),   QStringLiteral("福建省"),         QStringLiteral("河北"),
    QStringLiteral("安徽"),   QStringLiteral("陕西"),   QStringLiteral("辽宁"),           QStringLiteral("重庆"),
    QStringLiteral("天津"),   QStringLiteral("江西"),   QStringLiteral("广西壮族自治区"), QStringLiteral("云南"),
    QStringLiteral("山西"),   QStringLiteral("黑龙江"), QStringLiteral("吉林"),           QStringLiteral("贵州"),
    QStringLiteral("内蒙古"), QStringLiteral("新疆"),   QStringLiteral("海南"),           QStringLiteral("甘肃"),
    QStringLiteral("宁夏"),   QStringLiteral("海外")};

// A keyword as a search finds it: ten similar and ten exact keywords, the thirty regions with volumes.
search::Findings findings_of(int i) {
    search::Findings found;
    found.keyword = QStringLiteral("创业项目%1加盟").arg(i);
    found.total_count = 100 + (i * 37) % 5000;
    found.biz_count = (i * 53) % found.total_count;
    found.total = QString::number(found.total_count);
    found.biz = QString::number(found.biz_count);
    found.opportunity = found.biz_count * 2 >= found.total_count;
    found.verdict = search::verdict_text(found.opportunity);
    for (int j = 0; j < 10; ++j) {
        found.similar.append(QStringLiteral("%1相关%2").arg(found.keyword).arg(j));
        found.exact.append(QStringLiteral("%1精确%2").arg(found.keyword).arg(j));
    }
    for (int j = 0; j < provinces.size(); ++j) {
        found.regions.append(provinces[j]);
        found.volumes.append(QString::number((i + 1) * (30 - j)));
    }
    return found;
}

// A drawing the size of the run's graph: a node and a line per keyword, and a label on every tenth.
QByteArray graph_of(int keywords) {
    QByteArray svg = QByteArrayLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000">)");
    for (int i = 0; i < keywords; ++i) {
        const int x = 1000 + (i * 97) % 900;
        const int y = 1000 + (i * 61) % 900;
        svg += QStringLiteral(R"(<line x1="1000" y1="1000" x2="%1" y2="%2" stroke="#999"/>)"
                              R"(<circle cx="%1" cy="%2" r="4" fill="#1b9e77"><title>创业项目%3加盟</title></circle>)")
                   .arg(x)
                   .arg(y)
                   .arg(i)
                   .toUtf8();
        if (i % 10 == 0)
            svg += QStringLiteral(R"(<text x="%1" y="%2">创业项目%3加盟</text>)").arg(x).arg(y).arg(i).toUtf8();
    }
    return svg + QByteArrayLiteral("</svg>");
}

report::Report mining_report(bool with_graph = true) {
    report::MiningSection run;
    run.settings = {{QStringLiteral("创业")}, 3, keyword_count, 2000};
    for (int i = 0; i < keyword_count; ++i)
        run.mined.push_back({findings_of(i), i == 0 ? 0 : 1 + i % 3, i == 0 ? QString() : QStringLiteral("创业")});
    if (with_graph)
        run.graph_svg = graph_of(keyword_count);
    return {QStringLiteral("挖掘长尾词：创业"),
            {report::program_text(), QDateTime::currentDateTime(), QStringLiteral("挖掘长尾词"), {}, QString()},
            {std::move(run)}};
}

void report_of_a_mining_run(benchmark::State& state) {
    const report::Report made = mining_report(state.range(0) != 0);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("report.html"));
    for (auto _ : state)
        if (collect::save_report(path, made))
            state.SkipWithError("the report was not written");
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(report_of_a_mining_run)->ArgName("graph")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void floor_same_bytes_written(benchmark::State& state) {
    const QByteArray bytes = report::report_html(mining_report());
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("report.html"));
    for (auto _ : state)
        if (collect::save_export(path, bytes))
            state.SkipWithError("the file was not written");
}
BENCHMARK(floor_same_bytes_written)->Unit(benchmark::kMillisecond);

} // namespace
