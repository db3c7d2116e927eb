// natjoin's own messages in the page's language: a warning, a refusal, or
// why natjoin would refuse a learner's answer, as the core gives it (a kind
// of src/uzenetek.json and its values, each a text or messages), worded
// from the same catalogue as the console program words them, so that the
// page's Hungarian line is the console's, byte for byte, and its English
// line the console's with --lang en.
import catalogue from "../src/uzenetek.json" with { type: "json" };

const names = new TextDecoder("latin1");

// `template` with {N} standing for value N (a text), {N|ONE|MANY} for ONE
// where value N is 1, else MANY, and {N:FORMAT} for value N as
// `formats[FORMAT]` says it; anything else, and a {N} past the values, as it
// stands.
export function fill(template, values, formats = {}) {
  let out = "";
  for (let i = 0; i < template.length; ++i) {
    const end = template.indexOf("}", i);
    if (template[i] === "{" && end > i + 1) {
      const [named, ...forms] = template.slice(i + 1, end).split("|");
      const [digits, format] = named.split(":");
      if (/^[0-9]+$/.test(digits) && Number(digits) < values.length && (!format || format in formats)) {
        const v = values[Number(digits)];
        out += format ? formats[format](v) : forms.length === 0 ? v : v === "1" ? forms[0] : forms[forms.length - 1];
        i = end;
        continue;
      }
    }
    out += template[i];
  }
  return out;
}

// Message `m` ({kind, values}) in language `lang` ("en" or "hu"), its texts
// decoded by `decoder`: a value is its text, or its messages worded and
// joined by the catalogue's list separator.
export function wordMessage(m, lang, decoder) {
  const kind = names.decode(m.kind);
  const entry = kind === "about" ? null : catalogue[kind];
  if (!entry) return "";
  const values = m.values.map((v) => (v.messages.length === 0 ? decoder.decode(v.text)
    : v.messages.map((x) => wordMessage(x, lang, decoder)).join(catalogue.lista_elvalaszto[lang])));
  return fill(entry[lang], values);
}

// Message `m` ({file, line, kind, values}) as the console program's line
// of standard error, without its end: "natjoin: FILE:LINE: " (no line
// when it names none, no file part for a refusal that names no file), for
// a `warning` the catalogue's word for one, then the message.
export function messageLine(m, lang, decoder, warning) {
  const file = decoder.decode(m.file);
  let line = "natjoin: ";
  if (warning || file !== "") line += file + (m.line > 0 ? ":" + m.line : "") + ": ";
  if (warning) line += catalogue.figyelmeztetes[lang] + ": ";
  return line + wordMessage(m, lang, decoder);
}
