// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The hello developers
// Validates each file named against CycloneDX's published JSON schema for
// the version the file says it is, with the CycloneDX project's own library
// (its validator and the schemas it ships). Prints one line a file, "valid:"
// or "invalid:" with the schema's complaints; exits 1 if any is invalid.
//   node validate.js FILE...
'use strict';
const fs = require('node:fs');
const { Spec, Validation } = require('@cyclonedx/cyclonedx-library');

async function validate(file) {
  const text = fs.readFileSync(file, 'utf8');
  const version = JSON.parse(text).specVersion;
  if (!Spec.SpecVersionDict[version]) {
    return `unknown CycloneDX version ${version}`;
  }
  const errors = await new Validation.JsonValidator(version).validate(text);
  return errors === null ? null : JSON.stringify(errors);
}

async function main(files) {
  let invalid = 0;
  for (const file of files) {
    const errors = await validate(file);
    if (errors === null) {
      console.log(`valid: ${file}`);
    } else {
      invalid += 1;
      console.log(`invalid: ${file}: ${errors}`);
    }
  }
  process.exitCode = invalid > 0 ? 1 : 0;
}

main(process.argv.slice(2)).catch((error) => {
  console.error(error);
  process.exitCode = 2;
});
