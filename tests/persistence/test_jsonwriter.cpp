/*
 * Tests the JSON writer on its own. It checks float text, escaping, compact output in call order,
 * the depth limit, and that each kind of misuse throws EKyrVexJsonError with its exact message.
 */
#include "persistence/jsonerror.h"
#include "persistence/jsonwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The text is built from the length that KyrVexFormatJsonFloat returns, in a buffer of
// KyrVexJsonFloatBufferSize bytes.
std::string FloatText(double AValue)
{
    char buffer[KyrVexJsonFloatBufferSize];
    return std::string(buffer, std::size_t(KyrVexFormatJsonFloat(AValue, buffer)));
}

// A value is written with at most 15 significant digits and a point as separator. For example,
// 17/24 = 0.70833… rounds to 0.708333333333333. Small and large magnitudes switch to an uppercase
// E: 1.5e-7 becomes 1.5E-7 and 1e15 becomes 1E15. 1e-5 and 123456789012345 stay plain, and NaN and
// infinity are written as 0.
TEST(JsonWriter, FloatsUseFifteenSignificantDigitsAndAPoint)
{
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {45371.3333333333, "45371.3333333333"},
        {0.708333333333333, "0.708333333333333"},
        {17.0 / 24.0, "0.708333333333333"},
        {3, "3"},
        {-2.5, "-2.5"},
        {0, "0"},
        {100000, "100000"},
        {1e-5, "0.00001"},
        {1.5e-7, "1.5E-7"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatText(c.Value), c.Text) << c.Value;
}

TEST(JsonWriter, EscapesEverythingOutsidePrintableAscii)
{
    TKyrVexJsonWriter writer;
    writer.BeginArray();
    writer.String(QStringView(u"a\"b\\c/\b\t\n\f\r\x01\x0B\x1F\x7F\u00E9\u20AC"));
    writer.EndArray();
    EXPECT_EQ(writer.Finish(), QByteArray(R"(["a\"b\\c/\b\t\n\f\r\u0001\u000B\u001F)"
                                          "\x7F"
                                          R"(\u00E9\u20AC"])"));
}

// Names appear in call order, b before a, because the writer does not sort. Any order in the
// project files therefore comes from the code that calls it.
TEST(JsonWriter, CompactMembersInWrittenOrder)
{
    TKyrVexJsonWriter writer;
    writer.BeginObject();
    writer.Name(QLatin1StringView("b"));
    writer.Integer(-7);
    writer.Name(QLatin1StringView("a"));
    writer.BeginArray();
    writer.Boolean(true);
    writer.Null();
    writer.Float(0.5);
    writer.EndArray();
    writer.EndObject();
    EXPECT_EQ(writer.Finish(), QByteArray(R"({"b":-7,"a":[true,null,0.5]})"));
}

// Each case runs on a fresh writer and must throw. If the steps finish without an exception,
// ADD_FAILURE reports the message that was expected.
TEST(JsonWriter, MisuseRaisesTheFormatMessages)
{
    using Steps = std::function<void(TKyrVexJsonWriter&)>;
    const QLatin1StringView name("n");
    const struct {
        Steps Run;
        const char* Message;
    } cases[] = {
        {[&](TKyrVexJsonWriter& w) { w.BeginObject(); w.Name(QLatin1StringView()); }, "Cannot write empty name"},
        {[&](TKyrVexJsonWriter& w) { w.BeginArray(); w.Name(name); }, "Cannot write name in current Json scope"},
        {[&](TKyrVexJsonWriter& w) { w.BeginObject(); w.Name(name); w.Name(name); },
         "Cannot write name in current Json scope"},
        {[&](TKyrVexJsonWriter& w) { w.BeginObject(); w.Finish(); },
         "Invalid nesting. Not all arrays/objects were properly closed."},
        {[&](TKyrVexJsonWriter& w) { w.BeginArray(); w.EndObject(); },
         "Invalid nesting. Not all arrays/objects were properly closed."},
        {[&](TKyrVexJsonWriter& w) { w.Finish(); }, "Json is still empty. Cannot perform operation."},
        {[&](TKyrVexJsonWriter& w) { w.BeginObject(); w.Integer(1); }, "Json value missing"},
        {[&](TKyrVexJsonWriter& w) { w.BeginObject(); w.Name(name); w.EndObject(); }, "Json value missing"},
        {[&](TKyrVexJsonWriter& w) { w.BeginArray(); w.EndArray(); w.BeginArray(); },
         "Multiple root values not allowed"},
        {[&](TKyrVexJsonWriter& w) { w.Integer(1); }, "Object or array expected as top-level value"},
        {[&](TKyrVexJsonWriter& w) {
             // The loop runs MaxDepth + 1 times, so only the last BeginArray exceeds the limit.
             for (int i = 0; i <= TKyrVexJsonWriter::MaxDepth; ++i)
                 w.BeginArray();
         },
         "Maximum level of nested structured reached."},
    };
    for (const auto& c : cases) {
        TKyrVexJsonWriter writer;
        try {
            c.Run(writer);
            ADD_FAILURE() << "no error for: " << c.Message;
        } catch (const EKyrVexJsonError& error) {
            EXPECT_EQ(error.Message(), QLatin1StringView(c.Message));
        }
    }
}

// Exactly MaxDepth nested arrays are accepted. The output has one byte per bracket, which is 2 *
// MaxDepth in all.
TEST(JsonWriter, NestsExactlyToTheLimit)
{
    TKyrVexJsonWriter writer;
    for (int i = 0; i < TKyrVexJsonWriter::MaxDepth; ++i)
        writer.BeginArray();
    for (int i = 0; i < TKyrVexJsonWriter::MaxDepth; ++i)
        writer.EndArray();
    EXPECT_EQ(writer.Finish().size(), 2 * TKyrVexJsonWriter::MaxDepth);
}

} // namespace
