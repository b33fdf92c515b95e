// The compiler's words said in the program's terms: real outputs of the
// page's compiler on small programs, on the shipped frame and on the
// explain frame, whose format check carries the call's place.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { diagnosticsOf, formatProblem } from '../diagnostics.mjs';

const source = '#include <conframe.h>\nusing namespace conframe;\nvoid conframe::main()\n{\n    Int a = 1;\n    Single b;\n'
  + '    print("%d %.2f", b, a);\n    int n = 2;\n    print("%d", n);\n    puts("x");\n}\n';
const shipped = `program.cpp:7:11: error: call to consteval function 'conframe::detail::checked_format<false, conframe::Single, conframe::Int>::checked_format<char[8]>' is not a constant expression
    7 |     print("%d %.2f", b, a);
/frame/include0/conframe/format.h:91:75: note: non-constexpr function 'format_does_not_match_its_arguments' cannot be used in a constant expression
program.cpp:7:11: note: in call to 'checked_format<char[8]>("%d %.2f")'
/frame/include0/conframe/format.h:91:47: error: implicit instantiation of undefined template 'conframe::detail::write_arg<int>'
program.cpp:9:11: note: in instantiation of function template specialization 'conframe::detail::checked_format<false, int>::checked_format<char[3]>' requested here
program.cpp:9:11: error: call to consteval function 'conframe::detail::checked_format<false, int>::checked_format<char[3]>' is not a constant expression
/frame/include0/conframe/io.h:60:47: error: implicit instantiation of undefined template 'conframe::detail::write_arg<int>'
program.cpp:9:5: note: in instantiation of function template specialization 'conframe::print<int>' requested here
4 errors generated.
`;
const explain = `program.cpp:7:11: error: call to consteval function 'conframe::detail::located_format<false, conframe::Single, conframe::Int>::located_format<char[8]>' is not a constant expression
/frame/include0/conframe/detail/explain_io.h:47:11: note: in call to 'checked_format<char[8]>("%d %.2f")'
program.cpp:7:11: note: in call to 'located_format<char[8]>("%d %.2f", {7, 11})'
/frame/include1/conframe/format.h:91:47: error: implicit instantiation of undefined template 'conframe::detail::write_arg<int>'
program.cpp:9:11: note: in instantiation of function template specialization 'conframe::detail::located_format<false, int>::located_format<char[3]>' requested here
program.cpp:9:11: error: call to consteval function 'conframe::detail::located_format<false, int>::located_format<char[3]>' is not a constant expression
`;
// The frame's check as it carries a place (empty in the shipped build).
const placed = shipped.replace(`("%d %.2f")'`, `("%d %.2f", {})'`);
const link = 'wasm-ld: error: program.o: undefined symbol: puts\n';
const expected = [
  { line: 7, column: 11, message: 'The format does not match its arguments: "%d" does not fit argument 1 (b, Single): "%d" takes an Int or a Char.' },
  { line: 9, column: 11, message: "print cannot write an int. The console's integer is Int (16 bits): declare it as Int." },
];

test('a format that does not fit, and an int, on either frame, each said once where the program stands', () => {
  for (const text of [shipped, placed, explain]) {
    const found = diagnosticsOf(text, source).map(({ line, column, message }) => ({ line, column, message }));
    assert.deepEqual(found, expected);
  }
});

test("a link error names what to use instead, at the name's first use", () => {
  assert.deepEqual(diagnosticsOf(link, source).map(({ line, column, message }) => ({ line, column, message })),
    [{ line: 10, column: 5, message: "puts is the host's, not the console's: use print, as in print(\"%d\\n\", x)." }]);
});

test('which directive does not fit which argument', () => {
  const cases = [
    ['%d %d', ['conframe::Int'], ['a'], 'write', '"%d" has no argument left to take: add an Int or a Char after the format.'],
    ['%d', ['conframe::Int', 'conframe::Int'], ['a', 'b'], 'write', 'argument 2 (b) has no directive in "%d" to take it.'],
    ['%f', ['conframe::Single'], ['x'], 'write', '"%f" needs a precision: write it as "%.2f" or "%8.4f".'],
    ['%5d', ['conframe::Int'], ['a'], 'write', '"%5d" is no write directive of the console: print takes %d, %c, %s and %w.pf (a width and a precision only with f).'],
    ['%s', ['conframe::Int'], ['a'], 'write', '"%s" does not fit argument 1 (a, Int): "%s" takes a text in quotes.'],
    ['%c%%', ['conframe::Char'], ['c'], 'write', null],
    ['%d,%f', ['conframe::Int', 'conframe::Int'], ['&a', '&b'], 'read', '"%f" does not fit argument 2 (&b, Int): "%f" takes a Single\'s address (&x).'],
    ['%8.2f', ['conframe::Single'], ['&x'], 'read', '"%8.2f" is no read directive of the console: scan takes %d, %c and %f, without width or precision.'],
  ];
  for (const [format, types, names, mode, words] of cases) {
    assert.equal(formatProblem(format, types, names, mode), words, `${mode} ${format}`);
  }
});
