#include "json_result.h"

#include "format_number.h"

namespace frecuencias {

namespace {

void AppendString(std::string& out, const std::string& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;
    ~JsonObject() { out_ += '}'; }

    std::string& Key(const char* name)
    {
        if (!first_) {
            out_ += ',';
        }
        first_ = false;
        AppendString(out_, name);
        out_ += ':';
        return out_;
    }
    void Number(const char* name, double value) { Key(name) += FormatRoundTrip(value); }
    void Text(const char* name, const std::string& value) { AppendString(Key(name), value); }
    void Texts(const char* name, const RowTexts& values)
    {
        std::string& out = Key(name);
        out += '[';
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (j > 0) {
                out += ',';
            }
            AppendString(out, values[j]);
        }
        out += ']';
    }

private:
    std::string& out_;
    bool first_ = true;
};

} // namespace

std::string AnalysisJson(const AnalysisResult& result, const std::string& warning)
{
    std::string out;
    out.reserve(2048);
    {
        JsonObject object(out);
        const SampleStatistics& s = result.statistics;
        object.Text("path", result.texts.pathText);
        object.Key("count") += std::to_string(s.count);
        object.Number("mean", s.mean);
        object.Number("stdDev", s.stdDev);
        object.Number("meanLog", s.meanLog);
        object.Number("stdDevLog", s.stdDevLog);
        object.Number("sumCubedLogDev", s.sumCubedLogDev);
        object.Number("meanSquare", s.meanSquare);
        object.Number("skew", result.skew);
        object.Number("cv", result.cv);
        object.Number("k", result.sqrtEtParameters.k);
        object.Number("coefI", result.sqrtEtParameters.coefI);
        object.Number("alpha", result.sqrtEtParameters.alpha);
        std::string& rows = object.Key("rows");
        rows += '[';
        for (std::size_t j = 0; j < kReturnPeriodCount; ++j) {
            if (j > 0) {
                rows += ',';
            }
            JsonObject row(rows);
            row.Number("T", ReturnPeriods[j]);
            row.Number("gumbel", result.table[j].gumbel);
            row.Number("lpiii", result.table[j].lpiii);
            row.Number("sqrtEt", result.table[j].sqrtEt);
            row.Number("media", result.table[j].media);
        }
        rows += ']';

        std::string& textsOut = object.Key("texts");
        {
            const ResultTexts& t = result.texts;
            JsonObject texts(textsOut);
            texts.Text("pathText", t.pathText);
            texts.Text("countText", t.countText);
            texts.Text("meanText", t.meanText);
            texts.Text("stdDevText", t.stdDevText);
            texts.Text("skewText", t.skewText);
            texts.Text("cvText", t.cvText);
            texts.Text("kText", t.kText);
            texts.Text("iText", t.iText);
            texts.Text("alfaText", t.alfaText);
            texts.Texts("gumbelText", t.gumbelText);
            texts.Texts("lpiiiText", t.lpiiiText);
            texts.Texts("sqrtEtText", t.sqrtEtText);
            texts.Texts("mediaText", t.mediaText);
        }
        if (warning.empty()) {
            object.Key("warning") += "null";
        } else {
            object.Text("warning", warning);
        }
    }
    return out;
}

} // namespace frecuencias
