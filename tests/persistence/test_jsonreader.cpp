/*
 * Tests the JSON reader at two levels. Through the project loader, every parse and type error must
 * produce its exact message and leave the project's saved bytes unchanged. At token level, the
 * TKyrVexJsonReader tests cover the nesting limit, UTF-8 with a byte order mark, fallback to
 * Windows-1252, exact integers, and agreement with the writer wherever a special character falls.
 */
#include "persistence/jsonerror.h"
#include "persistence/jsonreader.h"
#include "persistence/jsonwriter.h"
#include "projectjsonfixture.h"

#include <gtest/gtest.h>

namespace {

// The start of a valid project object, ending in a comma, so each case only has to append the
// member that goes wrong.
const QByteArray Head = R"({"$type":"TKyrVexGanttProject",)";

struct TReaderCase {
    QByteArray Input;
    // The message is compared through QString::fromLatin1, so it must stay Latin-1 text.
    const char* Message;
};

// Every reader message, and the input that produces it.
const TReaderCase Cases[] = {
    {"", "End of JSON input reached."},
    {" \n\t", "End of JSON input reached."},
    {Head + R"("ProjectName":"ab)", "End of JSON input reached."},
    {Head + R"("ProjectName":"ab\)", "End of JSON input reached."},
    {Head + R"("ProjectName":"\u00)", "End of JSON input reached."},
    {Head + R"("ProjectName":tru)", "End of JSON input reached."},
    {Head + R"("Cost":1.)", "End of JSON input reached."},
    {R"({"$type":"TKyrVexGanttProject")", "Unterminated object"},
    {Head + R"("Tasks":[] "ProjectName":"x"})", "Unterminated object"},
    {Head + R"("Tasks":[)", "Unterminated array"},
    {Head + R"("Tasks":[null null]})", "Unterminated array"},
    {Head + R"("Tasks":[null})", "Unterminated array"},
    {Head + "}", "Name expected"},
    {Head + R"(ProjectName:"x"})", "Name expected"},
    {R"({"$type" "TKyrVexGanttProject"})", "Colon expected"},
    {Head + R"("ProjectName"})", "Colon expected"},
    {Head + R"("ProjectName":x})", "Value expected but invalid character found"},
    {Head + R"("ProjectName":"\q"})", "Value expected but invalid character found"},
    {Head + R"("ProjectName":"\u00G1"})", "Value expected but invalid character found"},
    {Head + R"("ProjectName":nul!})", "Value expected but invalid character found"},
    {Head + R"("Cost":-})", "Value expected but invalid character found"},
    {Head + R"("Cost":1.e5})", "Value expected but invalid character found"},
    {R"("text")", "Object or array expected as top-level value"},
    {"42", "Object or array expected as top-level value"},
    {R"({"$type":"TKyrVexGanttProject"} {})", "Multiple root values not allowed"},
    {R"({"$type":"TKyrVexGanttProject"}x)", "Multiple root values not allowed"},
    {Head + R"("X":)" + QByteArray(300, '['), "Maximum level of nested structured reached."},
    {"[]", "Invalid Json parser state. Expected state: 1"},
    // An owned object or collection of the wrong type: its member path and where it starts.
    {Head + R"("WorkTime":null})", "WorkTime: an object was expected, not null (byte offset 42)"},
    {Head + R"("Tasks":[1]})", "Tasks[0]: an object was expected, not a number (byte offset 40)"},
    {Head + R"("Tasks":{}})", "Tasks: an array was expected, not an object (byte offset 39)"},
    {Head + R"("Tasks":null})", "Tasks: an array was expected, not null (byte offset 39)"},
    {Head + R"("Tasks":[{"$type":"TKyrVexGanttTask","SubTasks":[null, {"$type":"TKyrVexGanttTask","PlannedDuration":7}]}]})",
     "Tasks[0].SubTasks[1].PlannedDuration: an object was expected, not a number (byte offset 132)"},
    {"{}", "\"$type\" property not found in Object descriptor."},
    {R"({"ProjectName":"x"})", "\"$type\" property not found in Object descriptor."},
    {R"({"$type":1})", "\"$type\" property not found in Object descriptor."},
    {Head + R"("Tasks":[{"Name":"x"}]})", "\"$type\" property not found in Object descriptor."},
    {Head + R"("WorkTime":{"Holidays":[]}})", "\"$type\" property not found in Object descriptor."},
    {Head + R"("Tasks":[{"$type":"TNoSuchClass"}]})", "Type \"TNoSuchClass\" not found"},
    {Head + R"("Tasks":[{"$type":"TKyrVexGanttDurationType"}]})",
     "Type \"TKyrVexGanttDurationType\" is not an class type"},
    {Head + R"("Tasks":[{"$type":"TKyrVexGanttTaskState"}]})",
     "Type \"TKyrVexGanttTaskState\" does not inherit from TKyrVexGanttTask"},
    // Errors deep inside a valid-looking start are found before anything changes.
    {Head + R"("Tasks":[{"$type":"TKyrVexGanttTask","Name":"new"}],"States":[{"$type":"TKyrVexGanttTask"}]})",
     "Type \"TKyrVexGanttTask\" does not inherit from TKyrVexGanttTaskState"},
};

class ReaderErrors : public ::testing::TestWithParam<TReaderCase>
{
};

// The project is filled and its saved bytes are recorded before the bad load. Identical bytes
// afterwards mean the loader found the error before it changed anything, including errors deep
// inside a document that starts out valid.
TEST_P(ReaderErrors, RaiseTheirMessageAndLeaveTheProjectUntouched)
{
    TKyrVexGanttProject project;
    FillKnownProject(project);
    const QByteArray before = SaveJson(project);

    const TKyrVexPersistenceResult result = KyrVexLoadProjectFromJSON(project, GetParam().Input);

    EXPECT_FALSE(result.Ok);
    // Only the first 80 bytes of the input are printed on failure, which keeps the output short
    // for the case with 300 brackets.
    EXPECT_EQ(result.Error, QString::fromLatin1(GetParam().Message)) << GetParam().Input.left(80).toStdString();
    EXPECT_EQ(SaveJson(project), before);
}

// ValuesIn makes one test instance per entry of Cases.
INSTANTIATE_TEST_SUITE_P(EveryMessage, ReaderErrors, ::testing::ValuesIn(Cases));

// Exactly MaxDepth opening brackets, then as many closing ones, sit at the limit and are accepted.
// Each bracket is one token and EndOfInput is not counted, so the loop counts 2 * MaxDepth tokens.
TEST(JsonReader, NestingUpToTheLimitIsRead)
{
    const QByteArray deep = QByteArray(TKyrVexJsonReader::MaxDepth, '[') + QByteArray(TKyrVexJsonReader::MaxDepth, ']');
    TKyrVexJsonReader reader(deep);
    int tokens = 0;
    while (reader.Next() != TKyrVexJsonToken::EndOfInput)
        ++tokens;
    EXPECT_EQ(tokens, 2 * TKyrVexJsonReader::MaxDepth);
}

TEST(JsonReader, DecodesUtf8AfterAByteOrderMarkAndEscapes)
{
    TKyrVexJsonReader reader("\xEF\xBB\xBF[\"\xC3\xA9\xF0\x9F\x98\x80\\u20AC\x01\"]");
    EXPECT_EQ(reader.Next(), TKyrVexJsonToken::StartArray);
    EXPECT_EQ(reader.Next(), TKyrVexJsonToken::String);
    EXPECT_EQ(reader.Text(), QStringView(u"\u00E9\U0001F600\u20AC\x01"));
    // The decoding is reported as UTF-8 because valid multibyte sequences were found.
    EXPECT_EQ(reader.Decoding().Kind(), TKyrVexTextDecoding::TKind::Utf8);
}

TEST(JsonReader, InvalidUtf8WithoutAnyValidSequenceIsReadAsWindows1252)
{
    // 0xE9 and 0x80 do not form valid UTF-8 sequences here, and no valid multibyte sequence exists
    // anywhere, so the whole input is decoded as Windows-1252. The decoding is chosen when the
    // reader is constructed, before the first call to Next.
    TKyrVexJsonReader reader("[\"caf\xE9 \x80\"]");
    EXPECT_EQ(reader.Decoding().Kind(), TKyrVexTextDecoding::TKind::Windows1252);
    // This call consumes StartArray, so the next token is the string.
    reader.Next();
    EXPECT_EQ(reader.Next(), TKyrVexJsonToken::String);
    // In Windows-1252, 0x80 is the euro sign, while 0xE9 maps to the same Latin-1 letter.
    EXPECT_EQ(reader.Text(), QStringView(u"caf\u00E9 \u20AC"));
}

TEST(JsonReader, NumbersKeepIntegersExact)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. IntegerValue must therefore come
    // from an integer path, not from the double. The exponent makes -0.5e1 a non-integer number,
    // and 1e400 overflows to infinity instead of failing.
    TKyrVexJsonReader reader("[9007199254740993,-0.5e1,1e400]");
    reader.Next();
    ASSERT_EQ(reader.Next(), TKyrVexJsonToken::Number);
    EXPECT_TRUE(reader.IsInteger());
    EXPECT_EQ(reader.IntegerValue(), 9007199254740993LL);
    ASSERT_EQ(reader.Next(), TKyrVexJsonToken::Number);
    EXPECT_FALSE(reader.IsInteger());
    EXPECT_EQ(reader.NumberValue(), -5.0);
    ASSERT_EQ(reader.Next(), TKyrVexJsonToken::Number);
    EXPECT_TRUE(std::isinf(reader.NumberValue()));
}

// Reader and writer scan texts eight bytes at a time: a character that needs care must be
// found at every place in a word and past it.
TEST(JsonReader, ReadsBackWhatTheWriterWroteWhereverASpecialCharacterFalls)
{
    // Quote, backslash, two control characters, DEL and a Latin-1 letter are each tried. Lengths
    // from 1 to 20 put the character in every byte of two full eight-byte words and in the tail
    // after them.
    for (const char special : {'"', '\\', '\x01', '\x1F', '\x7F', '\xE9'}) {
        for (int length = 1; length <= 20; ++length) {
            for (int at = 0; at < length; ++at) {
                QByteArray latin1(length, 'a');
                latin1[at] = special;
                // fromLatin1 gives the expected text, so 0xE9 stands for the same Latin-1 letter
                // on both sides.
                const QString expected = QString::fromLatin1(latin1);
                TKyrVexJsonWriter writer;
                writer.BeginObject();
                // The same bytes are written as a member name and as a string value, which covers
                // the scan code of both Name and String.
                writer.Name(QLatin1StringView(latin1));
                writer.String(QLatin1StringView(latin1));
                writer.EndObject();
                const QByteArray json = writer.Finish();
                TKyrVexJsonReader reader(json);
                ASSERT_EQ(reader.Next(), TKyrVexJsonToken::StartObject);
                ASSERT_EQ(reader.Next(), TKyrVexJsonToken::Name) << json.constData();
                EXPECT_EQ(reader.Text(), expected) << json.constData();
                ASSERT_EQ(reader.Next(), TKyrVexJsonToken::String) << json.constData();
                EXPECT_EQ(reader.Text(), expected) << json.constData();
                // Only DEL is written as it is; everything else here goes out escaped.
                EXPECT_EQ(reader.AsciiText().data() != nullptr, special == '\x7F') << json.constData();
            }
        }
    }
}

// A two-byte UTF-8 letter is placed at each offset of strings up to 20 characters long. The reader
// must decode it and must not report the string through AsciiText, whose data pointer has to stay
// null.
TEST(JsonReader, RawUtf8IsFoundWhereverItFallsAndIsNotTakenForAscii)
{
    for (int length = 1; length <= 20; ++length) {
        for (int at = 0; at < length; ++at) {
            QString expected(length, u'a');
            expected[at] = QChar(0x00E9);
            const QByteArray json = "[\"" + expected.toUtf8() + "\"]";
            TKyrVexJsonReader reader(json);
            reader.Next();
            ASSERT_EQ(reader.Next(), TKyrVexJsonToken::String) << json.constData();
            EXPECT_EQ(reader.Text(), expected) << json.constData();
            EXPECT_EQ(reader.AsciiText().data(), nullptr) << json.constData();
        }
    }
}

} // namespace
